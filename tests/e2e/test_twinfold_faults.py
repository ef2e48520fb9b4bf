"""twinfold when the disk fails under it: a write, a sync or the final rename
that fails with ENOSPC or EIO, a file-size limit, a filesystem too small
for the new archive. Every one ends with the archive exactly as it was,
nothing else left in the folder, exit status 1 and one line that names the
archive and the reason."""

import os
import resource
import subprocess

import fault_injection
import harness
from big_archive import BigArchive

# Thousands of small members, so that the new archive takes several writes.
MEMBERS_BYTES = 250_000
LARGEST_MEMBER = 100


def failure_line(reason):
    return "p_ShrinkPAK: cannot write 'data.pak': " + reason


class TwinfoldFaultTest(harness.ScratchTestCase):

    def setUp(self):
        super().setUp()
        plan = BigArchive(MEMBERS_BYTES, seed=5, largest=LARGEST_MEMBER)
        plan.write(self.path("data.pak"))
        self.original = self.read("data.pak")

    def assert_failed_cleanly(self, status, output, reason):
        lines = output.decode("latin-1").splitlines()
        self.assertEqual(status, 1, output)
        # Nothing after the fold's announcement but the one failure line.
        comparing = [i for i, line in enumerate(lines) if line.startswith("Comparing ")]
        self.assertEqual(len(comparing), 1, output)
        self.assertEqual(lines[comparing[0] + 1:], [failure_line(reason)])
        self.assertEqual(self.read("data.pak"), self.original)
        self.assertEqual(os.listdir(self.dir), ["data.pak"])

    def clean_run_counts(self):
        """The calls a clean run makes; the old archive is then put back."""
        log = self.path("counts.log")
        status, output = self.run_tool("twinfold", "-Source", "data",
                                       env=fault_injection.shim_env(log=log))
        self.assertEqual(status, 0, output)
        counts = fault_injection.read_counts(log)
        os.remove(log)
        self.write("data.pak", self.original)
        return counts

    def test_a_failing_write_sync_or_rename_leaves_the_archive_as_it_was(self):
        counts = self.clean_run_counts()
        # The archive is too big for one write; a sync and a rename make it durable.
        self.assertGreater(counts["write"], 1)
        self.assertGreaterEqual(counts["fsync"], 1)
        self.assertEqual(counts["rename"], 1)
        cases = [(calls, at, error, False) for calls in fault_injection.COUNTED
                 for at in fault_injection.spread(counts[calls]) for error in ("ENOSPC", "EIO")]
        # A disk that fills up part of the way through a write.
        cases += [("write", at, "ENOSPC", True) for at in fault_injection.spread(counts["write"])]
        for calls, at, error, short in cases:
            with self.subTest(calls=calls, at=at, error=error, short=short):
                env = fault_injection.shim_env(calls, at, error, short)
                status, output = self.run_tool("twinfold", "-Source", "data", env=env)
                self.assert_failed_cleanly(status, output, fault_injection.strerror(error))

    def test_a_file_size_limit_leaves_the_archive_as_it_was(self):
        limit = len(self.original) // 2

        def limit_file_size():
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

        result = self.run_limited(limit_file_size)
        self.assert_failed_cleanly(*result, fault_injection.strerror("EFBIG"))

    def run_limited(self, preexec):
        done = subprocess.run([harness.program("twinfold"), "-Source", "data"], cwd=self.dir,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=60, preexec_fn=preexec)
        return done.returncode, done.stdout

    def test_a_filesystem_too_small_for_both_archives_keeps_the_old_one(self):
        # Room for the old archive and half of the new one.
        kib = len(self.original) * 3 // 2 // 1024
        result = fault_injection.run_in_small_filesystem(
            kib, {"data.pak": self.original}, [harness.program("twinfold"), "-Source", "data"])
        if result is None:
            self.skipTest("no small filesystem can be mounted here")
        status, output, after = result
        lines = output.decode("latin-1").splitlines()
        self.assertEqual(status, 1, output)
        self.assertEqual(lines[-1], failure_line(fault_injection.strerror("ENOSPC")))
        self.assertEqual(sorted(after), ["data.pak"])
        self.assertEqual(after["data.pak"], self.original)


if __name__ == "__main__":
    harness.main()
