"""The README's picture is what woundmap -Preview draws today from the
sample skin, as `make picture` runs it after `make demo`. When the
templates, the sample skin, the blend or the PNG writer change, this fails
until the picture is made again with `make picture`."""

import os
import shutil

import harness

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PICTURE = "doc/woundmap-sample.png"


class ReadmePictureTest(harness.ScratchTestCase):

    def test_picture_is_the_demos_preview_and_is_shown(self):
        for prefix in ("head_", "body_", "legs_"):
            shutil.copy(os.path.join(harness.BUILD_DIR, "data", f"{prefix}sample.tga"), self.dir)
        status, _ = self.run_tool("woundmap", "-Suffix", "sample", "-Model", "thug", "-Preview")
        self.assertEqual(status, 0)
        with open(os.path.join(SOURCE_DIR, PICTURE), "rb") as committed:
            self.assertTrue(committed.read() == self.read("sample_preview.png"),
                            "the committed picture is out of date: make picture")
        with open(os.path.join(SOURCE_DIR, "README.md")) as f:
            self.assertIn(f"]({PICTURE})", f.read())


if __name__ == "__main__":
    harness.main()
