"""The test files that need a tool the build does not: with the tool
missing, each says so on one line and ends with the status CTest counts as
a skip, with no traceback."""

import os
import subprocess
import sys

import harness
from optional_tools import SKIPPED

HERE = os.path.dirname(os.path.abspath(__file__))


class OptionalToolsTest(harness.ScratchTestCase):

    def run_script(self, script, python_options=(), path=None):
        env = dict(os.environ)
        if path is not None:
            env["PATH"] = path
        done = subprocess.run([sys.executable, *python_options, os.path.join(HERE, script),
                               "--bin", harness.BIN_DIR, "--build", harness.BUILD_DIR or ""],
                              cwd=self.dir, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        return done.returncode, done.stdout.decode()

    def test_a_missing_tool_skips_the_file_with_one_line(self):
        empty = self.path("no-tools")
        os.mkdir(empty)
        cases = [
            ("test_man_pages.py", (), empty, "mandoc is not installed (Debian package mandoc)"),
            ("test_tga_pillow.py", (), empty,
             "convert is not installed (Debian package imagemagick)"),
            # Without its site folders Python finds no Pillow.
            *((script, ("-S",), None,
               f"Pillow is not installed for {sys.executable} (Debian package python3-pil)")
              for script in ("test_tga_pillow.py", "test_resample_pillow.py",
                             "test_woundmap_fit_pillow.py", "test_woundmap_preview.py")),
        ]
        for script, options, path, reason in cases:
            with self.subTest(script=script, options=options):
                if not options and path is not None and script == "test_tga_pillow.py":
                    try:
                        import PIL  # noqa: F401
                    except ImportError:
                        self.skipTest("this Python has no Pillow, so ImageMagick is not asked")
                self.assertEqual(self.run_script(script, options, path),
                                 (SKIPPED, f"skipped: {reason}\n"))


if __name__ == "__main__":
    harness.main()
