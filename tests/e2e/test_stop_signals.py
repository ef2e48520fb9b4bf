"""Both tools stopped by SIGINT (Ctrl-C), SIGTERM or SIGHUP at any write,
sync or rename of their files (sent by the fault library at the n-th such
call): the temporary file is gone, the file it was to replace is as it was,
the outputs finished before are whole, and the process ends by the signal,
which a shell shows as status 128 + its number. An ignored SIGHUP (nohup)
stays ignored. A later fold of an archive removes what a killed fold of
that archive left, and nothing else."""

import os
import select
import signal
import subprocess
import sys
import time

import fault_injection
import harness
from skin_files import SIZES, archive, base_file
from test_twinfold import fold_reference
from test_woundmap_threads import OUTPUTS as LARGE_OUTPUTS, large_skin
from big_archive import BigArchive
from test_woundmap_pty import JOB_SHELL, LARGE, PtyWoundmap, key_mode, prompt

SMALL_OUTPUTS = [f"{prefix}redp{level}.tga" for prefix in SIZES for level in (1, 2)]
SIGNALS = {"INT": signal.SIGINT, "TERM": signal.SIGTERM, "HUP": signal.SIGHUP}
OLD = b"an old damaged skin"


def small_skin():
    files = {f"{prefix}red.tga": base_file(prefix) for prefix in SIZES}
    files["woundmap.pak"] = archive()
    return files


class StopSignalTestCase(harness.ScratchTestCase):

    def put(self, files):
        for name, data in files.items():
            self.write(name, data)

    def counts(self, *args):
        """The calls of a run in which nothing happens to it."""
        log = self.path("counts.log")
        status, output = self.run_tool(*args, env=fault_injection.shim_env(log=log))
        self.assertEqual(status, 0, output)
        counts = fault_injection.read_counts(log)
        os.remove(log)
        return counts

    def points(self, counts):
        return [(name, kind, at) for name in SIGNALS for kind in fault_injection.COUNTED
                for at in fault_injection.spread(counts[kind])]


class WoundmapStopTest(StopSignalTestCase):

    def check_stopped_runs(self, suffix, files, outputs):
        self.put(files)
        args = ("woundmap", "-Suffix", suffix, "-Model", "thug", "-Replace")
        counts = self.counts(*args)
        whole = {name: self.read(name) for name in outputs}
        for name, kind, at in self.points(counts):
            with self.subTest(skin=suffix, signal=name, kind=kind, at=at):
                for output in outputs:
                    self.write(output, OLD)
                status, _ = self.run_tool(*args, env=fault_injection.shim_env(kind, at,
                                                                              signal=name))
                self.assertEqual(status, -SIGNALS[name])
                held = [self.read(output) for output in outputs]
                done = next((i for i, data in enumerate(held) if data != whole[outputs[i]]),
                            len(outputs))
                # The output in hand and those after it are the old files.
                self.assertEqual(held[done:], [OLD] * (len(outputs) - done))
                self.assertEqual(sorted(os.listdir(self.dir)), sorted(set(files) | set(outputs)))

    def test_a_stopped_run_leaves_each_output_old_or_whole_and_no_temporary_file(self):
        self.check_stopped_runs("red", small_skin(), SMALL_OUTPUTS)

    def test_the_same_when_the_outputs_are_made_ahead_on_threads(self):
        self.check_stopped_runs("big", large_skin(), LARGE_OUTPUTS)

    def test_a_shell_shows_128_and_the_signal_number(self):
        self.put(small_skin())
        for name, number in SIGNALS.items():
            with self.subTest(signal=name):
                env = fault_injection.shim_env("write", 1, signal=name)
                shown = subprocess.run(
                    ["sh", "-c", '"$@"; echo "status $?"', "sh", harness.program("woundmap"),
                     "-Suffix", "red", "-Model", "thug", "-Replace"], cwd=self.dir, env=env,
                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, timeout=60).stdout
                self.assertTrue(shown.endswith(b"status %d\n" % (128 + number)), shown)

    def test_an_ignored_hang_up_stays_ignored(self):
        files = small_skin()
        self.put(files)
        args = [harness.program("woundmap"), "-Suffix", "red", "-Model", "thug"]
        done = subprocess.run(args, cwd=self.dir, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, timeout=60,
                              env=fault_injection.shim_env("write", 1, signal="HUP"),
                              preexec_fn=lambda: signal.signal(signal.SIGHUP, signal.SIG_IGN))
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertEqual(sorted(os.listdir(self.dir)), sorted(set(files) | set(SMALL_OUTPUTS)))

    def test_ctrl_c_at_a_question_gives_the_terminal_back_and_leaves_nothing(self):
        # With the large skin the outputs are made, and may be written to
        # their temporary files, ahead while the question waits.
        names = [f"models/actors/thug/{prefix}p{level}.tga" for prefix in SIZES for level in (1, 2)]
        skins = {"small": small_skin(),
                 "large": {**{f"{prefix}red.tga": base_file(prefix, LARGE) for prefix in SIZES},
                           "woundmap.pak": archive(sizes={name: LARGE for name in names})}}
        for size, files in skins.items():
            with self.subTest(skin=size):
                self.put(files)
                self.write("head_redp1.tga", OLD)
                status, shown, ended_in_key_mode = self.ctrl_c_at_first_question()
                self.assertEqual(status, "exit %d" % -signal.SIGINT)
                self.assertFalse(ended_in_key_mode, "the terminal is left in its own mode")
                if b"\x1b[" in shown:
                    self.assertTrue(shown.endswith(b"\x1b[0m"), "and in its own colours")
                self.assertEqual(self.read("head_redp1.tga"), OLD)
                self.assertEqual(sorted(os.listdir(self.dir)), sorted(set(files) | {"head_redp1.tga"}))
                os.remove(self.path("head_redp1.tga"))

    def ctrl_c_at_first_question(self):
        """Runs woundmap as a foreground job of a terminal and types Ctrl-C
        at its first question; (the job's end, the output, whether the
        terminal was left in single-key mode)."""
        report_r, report_w = os.pipe()
        command_r, command_w = os.pipe()
        for fd in (report_r, report_w, command_r, command_w):
            self.addCleanup(os.close, fd)
        tool = PtyWoundmap(self.dir, "-Suffix", "red", "-Model", "thug",
                           launcher=(sys.executable, "-c", JOB_SHELL, str(report_w),
                                     str(command_r)),
                           pass_fds=(report_w, command_r))
        self.addCleanup(tool.close)
        tool.read_until(prompt("head_redp1.tga").encode())
        tool.settle()
        self.assertTrue(key_mode(tool.slave), "the question waits in single-key mode")
        tool.type(b"\x03")  # Ctrl-C
        report = b""
        deadline = time.monotonic() + 20
        while not report.endswith(b"\n"):
            left = deadline - time.monotonic()
            self.assertGreater(left, 0, f"no report from the job shell; so far {report!r}")
            if select.select([report_r], [], [], left)[0]:
                report += os.read(report_r, 1)
        tool.settle(quiet=0.1)
        return report.decode().strip(), tool.output, key_mode(tool.slave)


class TwinfoldStopTest(StopSignalTestCase):

    def setUp(self):
        super().setUp()
        # Thousands of small members, so that the new archive takes several writes.
        BigArchive(250_000, seed=5, largest=100).write(self.path("data.pak"))
        self.original = self.read("data.pak")

    def test_a_stopped_fold_leaves_the_archive_as_it_was_and_no_temporary_file(self):
        counts = self.counts("twinfold", "-Source", "data")
        self.write("data.pak", self.original)
        self.assertGreater(counts["write"], 1)
        for name, kind, at in self.points(counts):
            with self.subTest(signal=name, kind=kind, at=at):
                status, _ = self.run_tool("twinfold", "-Source", "data",
                                          env=fault_injection.shim_env(kind, at, signal=name))
                self.assertEqual(status, -SIGNALS[name])
                self.assertEqual(self.read("data.pak"), self.original)
                self.assertEqual(os.listdir(self.dir), ["data.pak"])

    def test_a_later_fold_removes_what_a_killed_fold_of_that_archive_left(self):
        status, _ = self.run_tool("twinfold", "-Source", "data",
                                  env=fault_injection.shim_env("write", 2, kill=True))
        self.assertEqual(status, -signal.SIGKILL)
        left = [name for name in os.listdir(self.dir) if name != "data.pak"]
        self.assertEqual(len(left), 1, left)
        self.assertTrue(left[0].startswith(".data.pak.twinfold-"), left)
        # Names of another pattern or another archive, a link and a folder
        # of the pattern: none of them a fold's leftover of this archive.
        others = [".data.pak.twinfold-abc", ".data.pak.twinfold-abcdefg",
                  ".other.pak.twinfold-abcdef", ".data.pak.twinfold-abcde.", "data.pak.twinfold-abcdef",
                  ".data.pak.new-abcdef"]
        for name in others:
            self.write(name, b"not ours")
        os.symlink("data.pak", self.path(".data.pak.twinfold-LINKED"))
        os.mkdir(self.path(".data.pak.twinfold-FOLDER"))
        kept = sorted(others + [".data.pak.twinfold-LINKED", ".data.pak.twinfold-FOLDER"])
        # -List writes nothing, and so removes nothing either.
        status, _ = self.run_tool("twinfold", "-Source", "data", "-List")
        self.assertEqual(status, 0)
        self.assertEqual(sorted(os.listdir(self.dir)), sorted(kept + left + ["data.pak"]))
        status, output = self.run_tool("twinfold", "-Source", "data")
        self.assertEqual(status, 0, output)
        self.assertEqual(self.read("data.pak"), fold_reference(self.original)[1])
        self.assertEqual(sorted(os.listdir(self.dir)), sorted(kept + ["data.pak"]))

    def test_the_lock_is_held_until_the_new_archive_has_the_name(self):
        # Were it given up before the rename, another fold could take it
        # and remove this one's temporary file as a leftover.
        env = fault_injection.hook_env("rename", 1, "flock -n data.pak true; echo $? >lock.status")
        status, output = self.run_tool("twinfold", "-Source", "data", env=env)
        self.assertEqual(status, 0, output)
        with open(self.path("lock.status")) as f:
            self.assertEqual(f.read(), "1\n")


if __name__ == "__main__":
    harness.main()
