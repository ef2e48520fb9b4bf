"""The README's picture is what the committed script makes from the demo's
own outputs today: woundmap run on the sample skin, as `make demo` runs it.
When the templates, the sample skin or the blend change, this fails until
the picture is made again with `make picture`.

Runs with Debian's python3, which has Pillow (python3-pil)."""

import os
import shutil
import subprocess
import sys

from PIL import Image

import harness

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PICTURE = "doc/woundmap-sample.png"
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))
from make_contact_sheet import contact_sheet  # noqa: E402


class ReadmePictureTest(harness.ScratchTestCase):

    def test_picture_matches_the_demo_and_is_shown(self):
        for prefix in ("head_", "body_", "legs_"):
            shutil.copy(os.path.join(harness.BUILD_DIR, "data", f"{prefix}sample.tga"), self.dir)
        status, _ = self.run_tool("woundmap", "-Suffix", "sample", "-Model", "thug")
        self.assertEqual(status, 0)

        made = contact_sheet(self.dir)
        with Image.open(os.path.join(SOURCE_DIR, PICTURE)) as committed:
            self.assertEqual(committed.format, "PNG")
            self.assertEqual(committed.size, made.size)
            self.assertTrue(committed.convert("RGB").tobytes() == made.tobytes(),
                            "the committed picture is out of date: make picture")
        with open(os.path.join(SOURCE_DIR, "README.md")) as f:
            self.assertIn(f"]({PICTURE})", f.read())


if __name__ == "__main__":
    harness.main()
