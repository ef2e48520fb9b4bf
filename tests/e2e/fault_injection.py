"""Running a program with the fault-injection library preloaded (built beside
the programs as libfault_shim.so): the n-th write, sync or rename of a file,
and every later one, fails with a chosen errno; or the n-th write stores only
half of its bytes and the later ones fail, as when a disk fills up."""

import errno
import os
import shutil
import subprocess
import tempfile

import harness

SHIM = "libfault_shim.so"
COUNTED = ("write", "fsync", "rename")


def shim_env(calls=None, at=0, error="ENOSPC", short=False, log=None, kill=False, signal=None):
    """The environment of a run with the library preloaded. With `calls`
    None nothing fails; `short` makes the n-th write a short one; `kill`
    makes the n-th call kill the process instead of failing (after the half
    of a short write); `signal` ("INT", "TERM" or "HUP") makes it send that
    signal to the process instead, the call going on should the process
    live on; `log` names a file that receives the call counts."""
    env = dict(os.environ)
    env["LD_PRELOAD"] = harness.program(SHIM)
    # A sanitized program checks that its runtime is loaded first.
    if os.environ.get("SKINTOOLS_SANITIZED"):
        options = env.get("ASAN_OPTIONS", "")
        env["ASAN_OPTIONS"] = (options + ":" if options else "") + "verify_asan_link_order=0"
    if calls:
        env["SKINTOOLS_FAULT_CALLS"] = calls
        env["SKINTOOLS_FAULT_AT"] = str(at)
        env["SKINTOOLS_FAULT_ERRNO"] = error
        env["SKINTOOLS_FAULT_SHORT"] = "1" if short else "0"
        env["SKINTOOLS_FAULT_KILL"] = "1" if kill else "0"
        if signal:
            env["SKINTOOLS_FAULT_SIGNAL"] = signal
    if log:
        env["SKINTOOLS_FAULT_LOG"] = log
    return env


def hook_env(calls, at, command):
    """The environment of a run in which the shell command `command` runs
    just before the `at`-th call of kind `calls` goes on, as another program
    acting at that very moment would."""
    env = shim_env()
    env["SKINTOOLS_HOOK_CALLS"] = calls
    env["SKINTOOLS_HOOK_AT"] = str(at)
    env["SKINTOOLS_HOOK_RUN"] = command
    return env


def read_counts(log):
    """{"write": n, "fsync": n, "rename": n} from a log the library wrote."""
    counts = {}
    with open(log) as f:
        for line in f:
            name, number = line.split()
            counts[name] = int(number)
    return counts


def strerror(name):
    return os.strerror(getattr(errno, name))


def spread(count, picks=3):
    """Up to `picks` call numbers spread over 1..count: the first, the last
    and those evenly between."""
    if count <= picks:
        return list(range(1, count + 1))
    return sorted({1 + round(k * (count - 1) / (picks - 1)) for k in range(picks)})


def run_in_small_filesystem(kib, files, command, timeout=60):
    """Runs `command` (a list) in a fresh tmpfs of `kib` KiB holding `files`
    ({name: bytes}), inside a private mount namespace. Returns (status,
    output, {name: bytes} of the filesystem afterwards), or None when this
    system lets no such filesystem be mounted."""
    outside = tempfile.mkdtemp(prefix="skintools-tmpfs-")
    try:
        for folder in ("files", "mnt", "after"):
            os.mkdir(os.path.join(outside, folder))
        for name, data in files.items():
            with open(os.path.join(outside, "files", name), "wb") as f:
                f.write(data)
        # Exit status 97: no filesystem could be mounted or filled.
        script = r'''
            root=$1 kib=$2
            shift 2
            mount -t tmpfs -o size="$kib"k tmpfs "$root/mnt" || exit 97
            cp -a "$root/files/." "$root/mnt/" && cd "$root/mnt" || exit 97
            "$@" </dev/null >"$root/output" 2>&1
            echo $? >"$root/status"
            cp -a . "$root/after/"
        '''
        try:
            run = subprocess.run(["unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
                                  script, "sh", outside, str(kib), *command],
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, timeout=timeout)
        except FileNotFoundError:
            return None
        if run.returncode != 0:
            return None
        with open(os.path.join(outside, "status")) as f:
            status = int(f.read())
        with open(os.path.join(outside, "output"), "rb") as f:
            output = f.read()
        after = {}
        for name in os.listdir(os.path.join(outside, "after")):
            with open(os.path.join(outside, "after", name), "rb") as f:
                after[name] = f.read()
        return status, output, after
    finally:
        shutil.rmtree(outside, ignore_errors=True)
