#!/usr/bin/env python3
"""Both tools under valgrind's memcheck with full leak checking: any invalid
read or write, use of uninitialised memory, bad free or leak fails the run.

    run_valgrind.py --bin build/release/bin --smoke
        a handful of runs of each tool (the CTest test "valgrind.smoke")
    run_valgrind.py --bin build/release/bin
        every end-to-end test (tests/e2e/test_*.py but the heavy crash
        test), with woundmap and twinfold started through valgrind (except
        under a file-size limit of a few KiB, where valgrind cannot start)

valgrind reports errors with exit status 99, a status neither tool uses, so
that a tool's own status 1 is never taken for a finding. Exit status: 0 when
clean, 1 on any finding or failed test, 77 when valgrind cannot run here (not
installed, or the programs carry sanitizers of their own)."""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(os.path.dirname(HERE), "e2e")
sys.path.insert(0, E2E)
from skin_files import make_pak, tga_header  # noqa: E402  (found through E2E)

TOOLS = ("woundmap", "twinfold")
VALGRIND_ERROR = 99
SKIP = 77
# Tests too slow for an emulated CPU: hundreds of MiB rewritten twenty times.
HEAVY = {"test_twinfold_crash.py"}
RUN_TIMEOUT = 600


def valgrind_command(log_dir):
    return ["valgrind", "--quiet", "--vgdb=no", f"--error-exitcode={VALGRIND_ERROR}",
            "--leak-check=full",
            "--show-leak-kinds=definite,indirect,possible",
            "--errors-for-leak-kinds=definite,indirect,possible",
            f"--log-file={os.path.join(log_dir, '%p.log')}"]


def findings(log_dir):
    """The logs that hold anything: with --quiet valgrind writes only errors."""
    found = []
    for log in sorted(glob.glob(os.path.join(log_dir, "*.log"))):
        with open(log, errors="replace") as f:
            text = f.read()
        if text.strip():
            found.append((log, text))
    return found


# ------------------------------------------------------------------ smoke runs

def tga24(width, height):
    header = tga_header(width, height, 24)
    return header + bytes(range(256)) * (width * height * 3 // 256) + bytes(width * height * 3 % 256)


def smoke_runs(bin_dir):
    """(description, program, arguments, files to put in the folder, expected status)."""
    shipped_pak = os.path.join(bin_dir, "woundmap.pak")
    samples = os.path.join(os.path.dirname(bin_dir), "data")
    with open(shipped_pak, "rb") as f:
        templates = f.read()
    skin = {"woundmap.pak": templates}
    for part in ("head", "body", "legs"):
        with open(os.path.join(samples, f"{part}_sample.tga"), "rb") as f:
            skin[f"{part}_sample.tga"] = f.read()
    one_template = make_pak([(b"models/actors/thug/head_p1.tga", tga24(4, 4))])
    broken_skin = {"woundmap.pak": one_template,
                   "head_bad.tga": tga24(4, 4)[:30], "body_bad.tga": tga24(2, 2),
                   "legs_bad.tga": b"not an image at all"}
    archive = make_pak([(b"a", b"same" * 100), (b"b", b"other"), (b"c", b"same" * 100),
                        (b"d", b"")])
    return [
        ("twinfold folds an archive", "twinfold", ["-Source", "data"], {"data.pak": archive}, 0),
        ("twinfold refuses a bad signature", "twinfold", ["-Source", "bad"],
         {"bad.pak": b"KCAP" + archive[4:]}, 1),
        ("twinfold on a missing archive", "twinfold", ["-Source", "none"], {}, 1),
        ("twinfold with no arguments", "twinfold", [], {}, 255),
        ("woundmap on the sample skin", "woundmap", ["-Suffix", "sample", "-Model", "thug"],
         skin, 0),
        ("woundmap on broken images and templates", "woundmap",
         ["-Suffix", "bad", "-Model", "thug"], broken_skin, 1),
        ("woundmap without a model", "woundmap", ["-Suffix", "red"], {}, 255),
    ]


def run_smoke(bin_dir, log_dir):
    failed = 0
    for description, tool, args, files, expected in smoke_runs(bin_dir):
        folder = tempfile.mkdtemp(prefix="skintools-valgrind-")
        try:
            for name, data in files.items():
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(data)
            done = subprocess.run(valgrind_command(log_dir) + [os.path.join(bin_dir, tool), *args],
                                  cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, timeout=RUN_TIMEOUT)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        ok = done.returncode == expected
        print(f"{'ok  ' if ok else 'FAIL'} {description}: status {done.returncode}")
        if not ok:
            print(done.stdout.decode(errors="replace"))
            failed = 1
    return failed


# ------------------------------------------------------- the end-to-end suite

WRAPPER = """#!/bin/sh
# valgrind writes a few bytes of its own before the program starts, so under
# a file-size limit of a few KiB or less the program runs without it.
limit=$(ulimit -f)
if [ "$limit" != unlimited ] && [ "$limit" -lt 8 ]; then exec {real} "$@"; fi
exec {command} "$@"
"""


def wrapped_build(bin_dir, log_dir, into):
    """A copy of the build's layout, made of links, where the tools start
    through valgrind: the programs' folder holds wrappers for them and links
    to everything else, and the folders beside it (data/, tools/) are links.
    Returns the programs' folder in it."""
    build = os.path.dirname(bin_dir)
    for name in os.listdir(build):
        if name != os.path.basename(bin_dir):
            os.symlink(os.path.join(build, name), os.path.join(into, name))
    wrapped = os.path.join(into, os.path.basename(bin_dir))
    os.mkdir(wrapped)
    for name in os.listdir(bin_dir):
        real = os.path.join(bin_dir, name)
        if name not in TOOLS:
            os.symlink(real, os.path.join(wrapped, name))
            continue
        command = " ".join(f"'{word}'" for word in valgrind_command(log_dir) + [real])
        script = os.path.join(wrapped, name)
        with open(script, "w") as f:
            f.write(WRAPPER.format(real=f"'{real}'", command=command))
        os.chmod(script, 0o755)
    return wrapped


PILLOW = {"test_tga_pillow.py"}
PILLOW_PYTHON = "/usr/bin/python3"


def run_suite(bin_dir, log_dir):
    root = tempfile.mkdtemp(prefix="skintools-vgbuild-")
    wrapped = wrapped_build(bin_dir, log_dir, root)
    failed = 0
    try:
        for script in sorted(glob.glob(os.path.join(E2E, "test_*.py"))):
            if os.path.basename(script) in HEAVY:
                continue
            print(f"--- {os.path.basename(script)}", flush=True)
            # The comparison with Pillow needs Debian's python3 (python3-pil).
            python = PILLOW_PYTHON if os.path.basename(script) in PILLOW else sys.executable
            done = subprocess.run([python, script, "--bin", wrapped],
                                  stdin=subprocess.DEVNULL, timeout=RUN_TIMEOUT * 4)
            failed |= done.returncode != 0
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the folder of the built programs")
    parser.add_argument("--smoke", action="store_true", help="only the handful of smoke runs")
    args = parser.parse_args()
    if shutil.which("valgrind") is None:
        print("valgrind is not installed")
        return SKIP
    if os.environ.get("SKINTOOLS_SANITIZED"):
        print("the programs carry sanitizers; valgrind cannot run them")
        return SKIP
    bin_dir = os.path.abspath(args.bin)
    log_dir = tempfile.mkdtemp(prefix="skintools-valgrind-logs-")
    try:
        failed = run_smoke(bin_dir, log_dir) if args.smoke else run_suite(bin_dir, log_dir)
        for log, text in findings(log_dir):
            print(f"valgrind: {log}\n{text}")
            failed = 1
    finally:
        shutil.rmtree(log_dir, ignore_errors=True)
    print("valgrind: clean" if not failed else "valgrind: FAILED")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
