"""What both wine tests are started with: the folder of the Windows build's
programs (--bin), the native build (--native) and the script that runs a
Windows program under wine (--wine)."""

import argparse
import os
import sys
import unittest


def main():
    """Reads the three folders into a namespace, absolute, and runs the
    calling module's tests with the remaining arguments; returns nothing."""
    parser = argparse.ArgumentParser(add_help=False)
    for option in ("--bin", "--native", "--wine"):
        parser.add_argument(option, required=True)
    args, rest = parser.parse_known_args()
    for name in ("bin", "native", "wine"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    module = sys.modules["__main__"]
    module.ARGS = args
    unittest.main(module=module, argv=[sys.argv[0]] + rest)
