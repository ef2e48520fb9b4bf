"""woundmap.exe in a console under wine, driven through a pseudo-terminal
(wine gives a program started on a terminal a console of its own): the
replace question is asked and answered with single keys read from the
console, keys that type no character are no answer, and the rule of the
banner is the box-drawing line whatever the code page."""

import os
import shutil
import sys
import tempfile
import unittest

import wine_run

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from pty_session import PtySession, Screen, columns_of  # noqa: E402

ARGS = None
RULE = "\u2500".encode()


class ConsoleTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="skintools-wine-console-")
        data = os.path.join(ARGS.native, "data")
        for part in ("head", "body", "legs"):
            shutil.copy(os.path.join(data, f"{part}_sample.tga"), self.dir)
        shutil.copy(os.path.join(ARGS.native, "bin", "woundmap.pak"), self.dir)
        # An old output that is no image of the run: replaced or kept whole.
        with open(os.path.join(self.dir, "head_samplep1.tga"), "wb") as f:
            f.write(b"old bytes")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def run_in_console(self, keys, args=("-Suffix", "sample", "-Model", "thug"),
                       waits_at=b"[Yes/No/Always]"):
        """Runs woundmap.exe on a terminal; sends the keys one by one once
        `waits_at` is on the screen and the program waits; returns everything
        shown and the exit status."""
        # wine's console shows text attributes as xterm colours.
        session = PtySession([ARGS.wine, os.path.join(ARGS.bin, "woundmap.exe"), *args],
                             self.dir, env=dict(os.environ, TERM="xterm"))
        self.addCleanup(session.close)
        session.read_until(waits_at, timeout=120)
        for key in keys:
            session.settle(0.5)
            session.type(key)
        status = session.finish(timeout=120)
        return session.output, status

    def old_output(self):
        with open(os.path.join(self.dir, "head_samplep1.tga"), "rb") as f:
            return f.read()

    def test_no_keeps_the_old_file_and_an_arrow_key_is_no_answer(self):
        shown, status = self.run_in_console([b"\x1b[A", b"n"])
        self.assertEqual(status, 0, shown)
        self.assertIn(b'"head_samplep1.tga" already exists, replace? [Yes/No/Always]', shown)
        self.assertNotIn(b"Wrote 'head_samplep1.tga'", shown)
        self.assertIn(b"Wrote 'head_samplep2.tga'", shown)
        self.assertEqual(self.old_output(), b"old bytes")
        self.assertIn(RULE * 10, shown)

    def test_yes_replaces_the_old_file(self):
        shown, status = self.run_in_console([b"Y"])
        self.assertEqual(status, 0, shown)
        self.assertIn(b"Wrote 'head_samplep1.tga'", shown)
        self.assertTrue(self.old_output().startswith(b"\0\0\x02"))

    def test_the_wipe_covers_the_questions_columns_and_never_wraps(self):
        cases = [
            # suffix, console width (0: as wide as the questions, -1: one less)
            ("sample", 0),
            ("\u0433\u0440\u044f\u0437\u044c", 60),  # Cyrillic: two bytes a letter
            ("\u00e9t\u00e9", 0),  # accents
            # Full-width characters are left out: wine's console gives them
            # one cell where Windows' gives them two (see the README).
        ]
        for number, (suffix, width) in enumerate(cases):
            with self.subTest(suffix=suffix, width=width):
                folder = os.path.join(self.dir, str(number))
                os.mkdir(folder)
                for part in ("head", "body", "legs"):
                    shutil.copy(os.path.join(ARGS.native, "data", f"{part}_sample.tga"),
                                os.path.join(folder, f"{part}_{suffix}.tga"))
                shutil.copy(os.path.join(ARGS.native, "bin", "woundmap.pak"), folder)
                asked = [f"head_{suffix}p1.tga", f"body_{suffix}p1.tga"]
                for name in asked:
                    with open(os.path.join(folder, name), "wb") as f:
                        f.write(b"old")
                question = f'"{asked[0]}" already exists, replace? [Yes/No/Always]'
                columns = width or sum(map(columns_of, question))
                tool = PtySession([ARGS.wine, os.path.join(ARGS.bin, "woundmap.exe"), "-Suffix",
                                   suffix, "-Model", "thug"], folder, rows=6, columns=columns,
                                  env=dict(os.environ, TERM="xterm"))
                self.addCleanup(tool.close)
                for name in asked:
                    tool.read_until(f'"{name}" already exists'.encode(), timeout=120)
                    tool.read_until(b"[Yes/No/Always]")
                    tool.settle(0.5)
                    tool.type(b"n")
                self.assertEqual(tool.finish(timeout=120), 0)
                screen = Screen(columns, rows=6).feed(tool.output)
                self.assertEqual(screen.text()[-5:], [
                    f"Wrote 'head_{suffix}p2.tga'",
                    f"Wrote 'body_{suffix}p2.tga'",
                    f"Wrote 'legs_{suffix}p1.tga'",
                    f"Wrote 'legs_{suffix}p2.tga'",
                    ""], tool.output)

    def test_syntax_screen_is_drawn_in_the_console_colours(self):
        # The screen waits for a key once it is drawn.
        shown, status = self.run_in_console(
            [b" "], args=(), waits_at=b"Every skin in the current folder, in place of -Suffix")
        self.assertEqual(status, 255, shown)
        self.assertIn(b"Syntax: WOUNDMAP.EXE [Commands]", shown)
        # Colour 15 (bright white) is xterm's 97, colour 8 (dark grey) its 90,
        # colour 7 the console's own.
        self.assertRegex(shown, rb"\x1b\[97m-(\x1b\[\?25[hl])*S(\x1b\[\?25[hl])*\x1b\[mu")
        self.assertIn(b"\x1b[90m <source>", shown)
        self.assertIn(b"\x1b[97mSkin suffix (the part after the underscore)", shown)


if __name__ == "__main__":
    wine_run.main()
