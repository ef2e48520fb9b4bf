"""The manual pages: clean under mandoc's linter, headed with the programs'
versions, and documenting every option the programs' syntax screens list."""

import os
import re
import subprocess
import unittest

import harness
import optional_tools

PAGES = ("woundmap", "twinfold")
OVERSTRIKE = re.compile(rb".\x08")


def page(name):
    return os.path.join(harness.BUILD_DIR, "man", name + ".1")


def rendered_section(name, heading):
    """The plain text of one section of a rendered page."""
    text = OVERSTRIKE.sub(b"", subprocess.run(["mandoc", "-T", "ascii", page(name)], check=True,
                                              stdout=subprocess.PIPE, timeout=60).stdout).decode()
    match = re.search(rf"^{heading}\n(.*?)(?=^[A-Z])", text, re.S | re.M)
    return match.group(1) if match else ""


class ManPageTest(unittest.TestCase):

    def test_pages_are_clean_under_the_linter(self):
        for name in PAGES:
            with self.subTest(page=name):
                result = subprocess.run(["mandoc", "-T", "lint", "-W", "style", page(name)],
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        timeout=60)
                self.assertEqual(result.stdout.decode(), "")
                self.assertEqual(result.returncode, 0)

    def test_title_line_carries_the_programs_version(self):
        versions = harness.versions()
        for name in PAGES:
            with self.subTest(page=name):
                with open(page(name)) as f:
                    title = f.readline()
                self.assertTrue(title.startswith(f'.TH {name.upper()} 1 '), title)
                self.assertIn(f'"{name} {versions[name]}"', title)

    def test_every_option_of_the_syntax_screen_is_documented(self):
        for name in PAGES:
            with self.subTest(page=name):
                screen = subprocess.run([harness.program(name), "--help"],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        timeout=60).stdout.decode()
                listed = set(re.findall(r"^   (-\w+)", screen, re.M)) | {"--help", "--version"}
                documented = set(re.findall(r"^       (-[-\w?]+)", rendered_section(name, "OPTIONS"),
                                            re.M))
                self.assertEqual(documented, listed)


if __name__ == "__main__":
    optional_tools.require_program("mandoc", "mandoc")
    harness.main()
