"""twinfold killed with SIGKILL while it rewrites a large archive: after every
kill the archive is byte for byte the old one or the new one, and what is
left beside it is only the run's temporary file, which the next fold of the
archive removes.

A first, uninterrupted run is timed and gives the rewrite's window: from the
moment the temporary file appears to the end of the run. The kills are then
spread evenly over that window."""

import os
import re
import shutil
import signal
import subprocess
import time
import unittest

import harness
from big_archive import BigArchive, file_digest

ARCHIVE = "big.pak"
ARCHIVE_SIZE = 256 << 20
KILLS = 20
# What a killed run may leave: ".<name>.twinfold-" and six characters.
TEMPORARY = re.compile(r"^\." + re.escape(ARCHIVE) + r"\.twinfold-[A-Za-z0-9]{6}$")
RUN_TIMEOUT = 300


class TwinfoldCrashTest(harness.ScratchTestCase):

    def setUp(self):
        super().setUp()
        self.work = self.path("work")
        os.mkdir(self.work)
        self.pristine = self.path(ARCHIVE)
        plan = BigArchive(ARCHIVE_SIZE)
        self.old_digest = plan.write(self.pristine)
        self.new_digest, self.new_length = plan.folded_digest()
        self.member_count = len(plan.members)

    def restore(self):
        shutil.copyfile(self.pristine, os.path.join(self.work, ARCHIVE))

    def start(self):
        return subprocess.Popen([harness.program("twinfold"), "-Source", ARCHIVE], cwd=self.work,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT)

    def leftovers(self):
        return sorted(name for name in os.listdir(self.work) if name != ARCHIVE)

    def timed_run(self):
        """Runs to the end; returns (seconds until the temporary file
        appeared, seconds until the run ended)."""
        self.restore()
        started = time.monotonic()
        process = self.start()
        appeared = None
        while process.poll() is None:
            if appeared is None and self.leftovers():
                appeared = time.monotonic() - started
            time.sleep(0.001)
        ended = time.monotonic() - started
        output, _ = process.communicate()
        self.assertEqual(process.returncode, 0, output)
        self.assertEqual(file_digest(os.path.join(self.work, ARCHIVE)), self.new_digest)
        self.assertEqual(self.leftovers(), [])
        self.assertIsNotNone(appeared, "the temporary file was never seen")
        return appeared, ended

    def kill_after(self, delay):
        """Starts a run on the old archive and kills it after `delay`
        seconds; returns (archive digest, leftovers, whether it had ended)."""
        self.restore()
        process = self.start()
        time.sleep(delay)
        process.send_signal(signal.SIGKILL)
        process.communicate(timeout=RUN_TIMEOUT)
        ended = process.returncode == 0
        return file_digest(os.path.join(self.work, ARCHIVE)), self.leftovers(), ended

    def test_a_kill_at_any_point_leaves_the_old_or_the_new_archive(self):
        begin, end = self.timed_run()
        delays = [begin + (end - begin) * (k + 0.5) / KILLS for k in range(KILLS)]

        kept = []
        outcomes = {"old": 0, "new": 0, "interrupted mid-write": 0}
        for delay in delays:
            digest, left, ended = self.kill_after(delay)
            with self.subTest(delay=round(delay, 3)):
                self.assertIn(digest, (self.old_digest, self.new_digest))
                outcomes["old" if digest == self.old_digest else "new"] += 1
                fresh = [name for name in left if name not in kept]
                for name in fresh:
                    self.assertRegex(name, TEMPORARY)
                if fresh:
                    # Only a killed run leaves a temporary file, and only
                    # while the old archive is still in place.
                    self.assertFalse(ended)
                    self.assertEqual(digest, self.old_digest)
                    outcomes["interrupted mid-write"] += 1
                kept += fresh
        print(f"\n{KILLS} kills over {begin:.3f}..{end:.3f} s: {outcomes}")
        # Kills that all landed before or after the rewrite would prove nothing.
        self.assertGreater(outcomes["interrupted mid-write"], 0)

        # A later run on the old archive folds as usual and removes what the
        # killed runs left (a killed run that got to its own rewrite has
        # removed the ones before it already), and one more made as a
        # killed run makes it.
        with open(os.path.join(self.work, "." + ARCHIVE + ".twinfold-stale1"), "wb") as f:
            f.write(b"left by a killed run")
        self.restore()
        status, output = self.run_in_work()
        self.assertEqual(status, 0, output)
        self.assertIn(b"Comparing %dfiles...\n" % self.member_count, output)
        self.assertEqual(os.path.getsize(os.path.join(self.work, ARCHIVE)), self.new_length)
        self.assertEqual(file_digest(os.path.join(self.work, ARCHIVE)), self.new_digest)
        self.assertEqual(self.leftovers(), [])

    def run_in_work(self):
        result = subprocess.run([harness.program("twinfold"), "-Source", ARCHIVE], cwd=self.work,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=RUN_TIMEOUT)
        return result.returncode, result.stdout


if __name__ == "__main__":
    harness.main()
