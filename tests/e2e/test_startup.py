"""Start-up of both programs as a user meets it: banner, syntax screen,
command-line errors and their exit status, piped and on a terminal."""

import os
import re

import harness
from pty_session import PtySession

RULE = "\u2500".encode()
SUITE = b"Skin and archive tools for PAK-based game data"
JOKE = b"A hundred bucks to whoever recognizes the layout I'm shamelessly ripping off."
PARSE_FAILED = 255  # a command-line error, on every system


def piped_banner(title):
    """The banner when output is not a terminal: no rules, no indents."""
    return title + b"\n" + SUITE + b"\n" + JOKE + b"\n\n"


WOUNDMAP_BANNER = piped_banner(b"Woundmap, version 0.2")
TWINFOLD_BANNER = piped_banner(b"Twinfold, version 0.1")

WOUNDMAP_SYNTAX = (b"Syntax: WOUNDMAP.EXE [Commands]\n"
                   b"\n"
                   b"   -Suffix <source> Skin suffix (the part after the underscore)\n"
                   b"   -Model <model>   Model name (bitch|thug|runt)\n"
                   b"   -Replace         Always replace existing files\n"
                   b"   -Fit             Scale templates to the size of the base image\n"
                   b"   -Preview         Also write <source>_preview.png, a picture of the skin\n"
                   b"   -All             Every skin in the current folder, in place of -Suffix\n"
                   b"   -Quiet           Print only problems and questions\n")
TWINFOLD_SYNTAX = (b"Syntax: TWINFOLD.EXE [Commands]\n"
                   b"\n"
                   b"   -Source <source> Source PAK file\n"
                   b"   -List            Show what folding would do, write nothing\n"
                   b"   -Quiet           Print only problems and the summary\n")

ESCAPE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")


class PipedStartupTest(harness.ScratchTestCase):
    """Output to a pipe, standard input at its end."""

    def assert_run(self, tool, args, status, output):
        code, out = self.run_tool(tool, *args, timeout=30)
        self.assertEqual(out, output)
        self.assertEqual(code, status)
        self.assertEqual(os.listdir(self.dir), [], "no file may be touched")

    def test_bare_command_line_shows_syntax_screen(self):
        self.assert_run("woundmap", [], PARSE_FAILED, WOUNDMAP_BANNER + WOUNDMAP_SYNTAX)
        self.assert_run("twinfold", [], PARSE_FAILED, TWINFOLD_BANNER + TWINFOLD_SYNTAX)

    def test_command_line_errors(self):
        cases = [
            ("woundmap", ["-Su", "red"], b'Parameter unknown: "-Su"\n'),
            ("woundmap", ["red"],
             b'Lonely argument: "red"\nDid you mean: woundmap -Suffix red\n'),
            ("woundmap", ["-R", "red", "thug"],
             b'Lonely argument: "red"\nDid you mean: woundmap -R -Suffix red -Model thug\n'),
            ("woundmap", ["-Model", "thug", "my skin"],
             b'Lonely argument: "my skin"\nDid you mean: woundmap -Model thug -Suffix "my skin"\n'),
            ("woundmap", ["-All", "thug"],
             b'Lonely argument: "thug"\nDid you mean: woundmap -All -Model thug\n'),
            # No reading that would work: a value the option refuses, a third value.
            ("woundmap", ["sub/red"], b'Lonely argument: "sub/red"\n'),
            ("woundmap", ["red", "thug", "x"], b'Lonely argument: "red"\n'),
            ("woundmap", ["-s", "a", "-SUFFIX", "b"], b'Parameter given twice: "-SUFFIX"\n'),
            ("woundmap", ["-Replace", "-R"], b'Parameter given twice: "-R"\n'),
            ("woundmap", ["-R", "-R"], b'Parameter given twice: "-R"\n'),
            # The missing-parameters message has no line end of its own;
            # the program ends the line on its way out.
            ("woundmap", ["-Suffix", "red", "-Model"], b'Missing parameters: "-Model <model>"\n'),
            ("woundmap", ["-Suffix", "", "-Model", "thug"],
             b'Missing parameters: "-Suffix <source>"\n'),
            ("twinfold", ["-Source"], b'Missing parameters: "-Source <source>"\n'),
            ("twinfold", ["-Source", "a", "-S", "b"], b'Parameter given twice: "-S"\n'),
            ("twinfold", ["a.pak"], b'Lonely argument: "a.pak"\nDid you mean: twinfold -Source a.pak\n'),
            ("twinfold", ["-L", "one.pak"],
             b'Lonely argument: "one.pak"\nDid you mean: twinfold -L -Source one.pak\n'),
            ("twinfold", ["-Source", "a", "b"], b'Lonely argument: "b"\n'),
        ]
        for tool, args, message in cases:
            with self.subTest(tool=tool, args=args):
                banner = WOUNDMAP_BANNER if tool == "woundmap" else TWINFOLD_BANNER
                self.assert_run(tool, args, PARSE_FAILED, banner + message)

    def test_woundmap_requires_suffix_then_model(self):
        cases = [
            (["-Replace"], b"Suffix unspecified\n"),
            (["-Model", "thug", "-Suffix", "   "], b"Suffix unspecified\n"),
            (["-Suffix", "Red"], b"Model unspecified\n"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                self.assert_run("woundmap", args, PARSE_FAILED, WOUNDMAP_BANNER + message)

    def test_twinfold_hands_a_parsed_source_to_the_fold(self):
        # What the fold reports is its own business; the parse must succeed.
        code, out = self.run_tool("twinfold", "-Source", "Missing", timeout=30)
        self.assertTrue(out.startswith(TWINFOLD_BANNER), out)
        self.assertNotIn(b"Syntax:", out)
        self.assertNotEqual(code, PARSE_FAILED)


class TerminalStartupTest(harness.ScratchTestCase):
    """Output to an 80-column pseudo-terminal."""

    def start(self, tool, *args, columns=80):
        session = PtySession([harness.program(tool), *args], self.dir, rows=25, columns=columns)
        self.addCleanup(session.close)
        return session

    def test_banner_rules_span_the_terminal(self):
        session = self.start("twinfold", "-Source")
        self.assertEqual(session.finish(timeout=20), PARSE_FAILED)
        out = ESCAPE.sub(b"", session.output)
        # The first rule fills its line, so the title follows without a line end.
        expected = (RULE * 80 + b" " * 21 + b"Twinfold, version 0.1\r\n" +
                    b" " * 17 + SUITE + b"\r\n" + b"  " + JOKE + b"\r\n" + RULE * 80 + b"\r\n" +
                    b'Missing parameters: "-Source <source>"\r\n')
        self.assertEqual(out, expected)

    def test_syntax_screen_waits_for_a_key(self):
        session = self.start("woundmap")
        out = session.read_until(b"Every skin in the current folder, in place of -Suffix")
        self.assertIn(b"Syntax: WOUNDMAP.EXE [Commands]", out)
        session.settle(quiet=0.5)
        self.assertIsNone(session.proc.poll(), "the screen must stay until a key is pressed")
        session.type(b" ")
        self.assertEqual(session.finish(timeout=20), PARSE_FAILED)

    def test_help_shows_the_syntax_screen_without_waiting(self):
        for tool, last_line in (("woundmap",
                                 b"   -Quiet\x1b[21GPrint only problems and questions"),
                                ("twinfold",
                                 b"   -Quiet\x1b[21GPrint only problems and the summary")):
            with self.subTest(tool=tool):
                session = self.start(tool, "--help")
                self.assertEqual(session.finish(timeout=20), 0, "no key is pressed")
                plain = re.sub(rb"\x1b\[[0-9;]*m", b"", session.output)
                self.assertIn(b"\r\nSyntax: " + tool.upper().encode() + b".EXE [Commands]\r\n", plain)
                self.assertTrue(plain.endswith(last_line + b"\r\n"), plain)


if __name__ == "__main__":
    harness.main()
