"""Shared helpers for the end-to-end tests: run a built program in a scratch
folder with a time limit and report what a user would see."""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BIN_DIR = None
BUILD_DIR = None


def parse_bin_dir():
    """Reads --bin (the programs' folder) and --build (the build folder) from
    the command line, as CTest passes them."""
    global BIN_DIR, BUILD_DIR
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--build")
    args, rest = parser.parse_known_args()
    BIN_DIR = os.path.abspath(args.bin)
    BUILD_DIR = os.path.abspath(args.build) if args.build else None
    return [sys.argv[0]] + rest


def versions():
    """The versions the build was configured with: suite, woundmap, twinfold."""
    with open(os.path.join(BUILD_DIR, "generated", "versions.json")) as f:
        return json.load(f)


def program(name):
    return os.path.join(BIN_DIR, name)


class ScratchTestCase(unittest.TestCase):
    """Each test runs in a fresh scratch folder, removed afterwards."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="skintools-e2e-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def run_tool(self, name, *args, stdin=subprocess.DEVNULL, timeout=60, env=None):
        """Runs a program with no terminal; returns (exit status, stdout bytes)."""
        result = subprocess.run([program(name), *args], cwd=self.dir, stdin=stdin,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                timeout=timeout, env=env)
        return result.returncode, result.stdout


def main():
    argv = parse_bin_dir()
    unittest.main(argv=argv)
