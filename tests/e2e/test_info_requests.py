"""--help, -h, -? and --version: answered at once with status 0 when they are
the whole first argument, and parsed like any other text everywhere else."""

import os

import harness
from test_startup import (PARSE_FAILED, TWINFOLD_BANNER, TWINFOLD_SYNTAX, WOUNDMAP_BANNER,
                          WOUNDMAP_SYNTAX)

HELP = {"woundmap": WOUNDMAP_BANNER + WOUNDMAP_SYNTAX, "twinfold": TWINFOLD_BANNER + TWINFOLD_SYNTAX}
TITLES = {"woundmap": b"Woundmap, version ", "twinfold": b"Twinfold, version "}


class PipedInfoRequestTest(harness.ScratchTestCase):

    def assert_run(self, tool, args, status, output):
        code, out = self.run_tool(tool, *args, timeout=30)
        self.assertEqual(out, output)
        self.assertEqual(code, status)
        self.assertEqual(os.listdir(self.dir), [], "no file may be touched")

    def test_help_prints_the_syntax_screen_and_succeeds(self):
        for tool in HELP:
            for args in (["--help"], ["-h"], ["-?"], ["--help", "-Suffix"], ["-h", "--version"]):
                with self.subTest(tool=tool, args=args):
                    self.assert_run(tool, args, 0, HELP[tool])

    def test_version_prints_the_configured_version_alone(self):
        configured = harness.versions()
        for tool in HELP:
            version = configured[tool].encode()
            with self.subTest(tool=tool):
                self.assert_run(tool, ["--version"], 0, tool.encode() + b" " + version + b"\n")
                self.assert_run(tool, ["--version", "--help"], 0,
                                tool.encode() + b" " + version + b"\n")
                self.assertTrue(HELP[tool].startswith(TITLES[tool] + version + b"\n"),
                                "the banner shows the same version")

    def test_requests_count_only_as_the_whole_first_argument(self):
        cases = [
            ("woundmap", ["-Suffix", "red", "--help"], PARSE_FAILED,
             b'Parameter unknown: "--help"\n'),
            ("woundmap", ["--HELP"], PARSE_FAILED, b'Parameter unknown: "--HELP"\n'),
            ("woundmap", ["-H"], PARSE_FAILED, b'Parameter unknown: "-H"\n'),
            # Windows' own spellings are names and options elsewhere.
            ("woundmap", ["/?"], PARSE_FAILED, b'Lonely argument: "/?"\n'),
            ("twinfold", ["-help"], PARSE_FAILED, b'Parameter unknown: "-help"\n'),
            ("woundmap", ["--help=yes"], PARSE_FAILED, b'Parameter unknown: "--help=yes"\n'),
            ("twinfold", ["--versions"], PARSE_FAILED, b'Parameter unknown: "--versions"\n'),
            # An empty first argument ends the command line before any request.
            ("woundmap", ["", "--help"], PARSE_FAILED, WOUNDMAP_SYNTAX),
            # As an option's value a request is just a name.
            ("woundmap", ["-Model", "-h", "-Suffix", "red"], 1,
             b"".join(b"s_LoadFileChunk: '%sred.tga' no found!\n" % p
                      for p in (b"head_", b"body_", b"legs_"))),
            ("twinfold", ["-Source", "--version"], 1, b"p_ShrinkPAK: '--version.pak' no found!\n"),
        ]
        for tool, args, status, message in cases:
            with self.subTest(tool=tool, args=args):
                banner = WOUNDMAP_BANNER if tool == "woundmap" else TWINFOLD_BANNER
                self.assert_run(tool, args, status, banner + message)


if __name__ == "__main__":
    harness.main()
