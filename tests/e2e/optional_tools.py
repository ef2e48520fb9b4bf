"""Tools that some end-to-end tests need and the build does not (mandoc,
ImageMagick, Pillow). When one is missing, the test file says so on one line
and ends with SKIPPED, which CTest counts as a skip, rather than failing
with a traceback."""

import shutil
import sys

SKIPPED = 77  # the test files' status for "skipped", as CTest is told


def skip_file(reason):
    print(f"skipped: {reason}", flush=True)
    sys.exit(SKIPPED)


def require_program(program, package):
    """Skips the test file unless `program` is on the PATH."""
    if shutil.which(program) is None:
        skip_file(f"{program} is not installed (Debian package {package})")


def require_pillow():
    """Skips the test file unless this Python has Pillow; call it before
    importing PIL."""
    try:
        import PIL  # noqa: F401  (only whether it imports)
    except ImportError:
        skip_file(f"Pillow is not installed for {sys.executable} (Debian package python3-pil)")
