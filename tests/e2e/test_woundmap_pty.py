"""woundmap's replace question on a real terminal: woundmap runs on a
pseudo-terminal, keys are typed into it, and the screen is rebuilt from the
bytes it sent to check what the user sees."""

import os
import re
import select
import sys
import termios
import time

import harness
from pty_session import PtySession, Screen, columns_of, render
from skin_files import SIZES, archive, base_file

COLUMNS, ROWS = 80, 24


def PtyWoundmap(cwd, *args, launcher=(), pass_fds=(), rows=ROWS, columns=COLUMNS):
    """woundmap on the slave side of a fresh pseudo-terminal."""
    return PtySession([*launcher, harness.program("woundmap"), *args], cwd, rows=rows,
                      columns=columns, pass_fds=pass_fds)


# A shell's job control in a few lines: takes the terminal as its own, runs
# the program as a foreground job in a process group of its own, says on the
# report pipe when the job stops, continues it in the foreground when asked
# on the command pipe, and reports the exit status. On the terminal it writes
# what bash does: the job's stop, and its name when "fg" continues it.
JOB_SHELL = r"""
import fcntl, os, signal, sys, termios
report, command, program = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
fcntl.ioctl(0, termios.TIOCSCTTY, 0)
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
go_r, go_w = os.pipe()
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.read(go_r, 1)
    os.execv(program[0], program)
os.setpgid(pid, pid)
os.tcsetpgrp(0, pid)
os.write(go_w, b"g")
while True:
    _, status = os.waitpid(pid, os.WUNTRACED)
    if os.WIFSTOPPED(status):
        os.tcsetpgrp(0, os.getpgrp())
        os.write(0, b"\n[1]+  Stopped                 woundmap\n")
        os.write(report, b"stopped\n")
        os.read(command, 1)
        os.write(0, b"woundmap\n")
        os.tcsetpgrp(0, pid)
        os.killpg(pid, signal.SIGCONT)
    else:
        os.write(report, b"exit %d\n" % os.waitstatus_to_exitcode(status))
        break
"""


def key_mode(fd):
    """Whether the terminal is in single-key mode: no line editing, no echo."""
    lflag = termios.tcgetattr(fd)[3]
    return not lflag & (termios.ICANON | termios.ECHO)


def joke_row(rows):
    """The banner's last line of text; the closing rule follows it."""
    return next(i for i, r in enumerate(rows) if r.lstrip(" ").startswith("A hundred bucks"))


def after_banner(rows):
    """The rows below the banner's closing rule."""
    return rows[joke_row(rows) + 2:]


def prompt(name):
    return f'"{name}" already exists, replace? [Yes/No/Always]'


class SkinFolderTestCase(harness.ScratchTestCase):
    """A scratch folder holding the skin "red" and its archive."""

    def setUp(self):
        super().setUp()
        for prefix in SIZES:
            self.write(f"{prefix}red.tga", base_file(prefix))
        self.write("woundmap.pak", archive())


class WoundmapPromptTest(SkinFolderTestCase):

    def setUp(self):
        super().setUp()
        self.old = b"an old damaged skin"
        for name in ("head_redp1.tga", "body_redp1.tga", "legs_redp2.tga"):
            self.write(name, self.old)

    def start(self):
        tool = PtyWoundmap(self.dir, "-Suffix", "red", "-Model", "thug")
        self.addCleanup(tool.close)
        return tool

    def assert_prompt_shown(self, tool, name, row):
        tool.read_until(prompt(name).encode())
        tool.settle()
        rows, cursor = render(tool.output)
        self.assertEqual(rows[row], prompt(name))
        self.assertEqual(cursor, (row, len(prompt(name))), "the cursor waits after the ]")

    def test_keys_answer_and_the_answered_prompt_is_wiped(self):
        tool = self.start()
        tool.read_until(b"A hundred bucks")
        first = joke_row(render(tool.output)[0]) + 2  # below the closing rule

        self.assert_prompt_shown(tool, "head_redp1.tga", first)
        tool.type(b"x\x1b[A")  # a letter that answers nothing, then the Up arrow
        tool.settle()
        self.assertEqual(render(tool.output)[0][first], prompt("head_redp1.tga"))
        tool.type(b"n")

        # No prints nothing: the next question stands where the first was.
        self.assert_prompt_shown(tool, "body_redp1.tga", first + 1)
        self.assertEqual(render(tool.output)[0][first], "Wrote 'head_redp2.tga'")
        tool.type(b"Y")

        self.assert_prompt_shown(tool, "legs_redp2.tga", first + 4)
        tool.type(b"a")

        self.assertEqual(tool.finish(), 0)
        rows, cursor = render(tool.output)
        self.assertEqual(after_banner(rows), [
            "Wrote 'head_redp2.tga'",
            "Wrote 'body_redp1.tga'",
            "Wrote 'body_redp2.tga'",
            "Wrote 'legs_redp1.tga'",
            "Wrote 'legs_redp2.tga'",
            ""])
        self.assertEqual(cursor, (len(rows) - 1, 0))
        self.assertEqual(self.read("head_redp1.tga"), self.old)
        self.assertNotEqual(self.read("legs_redp2.tga"), self.old)

    def test_always_answers_every_later_question(self):
        tool = self.start()
        tool.read_until(prompt("head_redp1.tga").encode())
        tool.type(b"A")
        self.assertEqual(tool.finish(), 0)
        self.assertEqual(tool.output.count(b"already exists"), 1)
        rows, _ = render(tool.output)
        self.assertEqual(after_banner(rows)[:6],
                         [f"Wrote '{p}redp{level}.tga'" for p in SIZES for level in (1, 2)])
        for name in ("head_redp1.tga", "body_redp1.tga", "legs_redp2.tga"):
            self.assertNotEqual(self.read(name), self.old, name)


class WoundmapWipeTest(harness.ScratchTestCase):
    """The answered question wiped by the columns it took, on a window so
    low that every question stands on its bottom row."""

    def test_the_wipe_covers_the_questions_columns_and_never_wraps(self):
        cases = [
            # suffix, window width (0: as wide as the questions, -1: one less)
            ("red", 0),
            ("\u0433\u0440\u044f\u0437\u044c", 60),  # Cyrillic: two bytes a letter
            ("\u6f22\u5b57", 0),  # CJK: three bytes and two columns a character
            ("\u6f22\u5b57", -1),  # the same, and the question wraps
        ]
        for number, (suffix, width) in enumerate(cases):
            with self.subTest(suffix=suffix, width=width):
                folder = self.path(str(number))
                os.mkdir(folder)
                for prefix in SIZES:
                    with open(os.path.join(folder, f"{prefix}{suffix}.tga"), "wb") as f:
                        f.write(base_file(prefix))
                with open(os.path.join(folder, "woundmap.pak"), "wb") as f:
                    f.write(archive())
                asked = [f"head_{suffix}p1.tga", f"body_{suffix}p1.tga"]
                for name in asked:
                    with open(os.path.join(folder, name), "wb") as f:
                        f.write(b"old")
                question = sum(map(columns_of, prompt(asked[0])))
                columns = width if width > 0 else question + width
                tool = PtyWoundmap(folder, "-Suffix", suffix, "-Model", "thug", rows=6,
                                   columns=columns)
                self.addCleanup(tool.close)
                for name in asked:
                    tool.read_until(prompt(name).encode())
                    tool.settle()
                    tool.type(b"n")
                self.assertEqual(tool.finish(), 0)
                # The banner's closing rule, then each line where the
                # question stood: nothing of a question left, no line between.
                screen = Screen(columns, rows=6).feed(tool.output)
                self.assertEqual(screen.text(), [
                    "\u2500" * columns,
                    f"Wrote 'head_{suffix}p2.tga'",
                    f"Wrote 'body_{suffix}p2.tga'",
                    f"Wrote 'legs_{suffix}p1.tga'",
                    f"Wrote 'legs_{suffix}p2.tga'",
                    ""])
                self.assertEqual(screen.cursor(), (5, 0))
                # Blanks over the question's columns exactly: one more would
                # wrap, and on the bottom row scroll the screen.
                wipes = re.findall(rb"\[Yes/No/Always\](?:\x1b\[[0-9]*[A-G])*( +)", tool.output)
                self.assertEqual([len(blanks) for blanks in wipes], [question] * 2)


class WoundmapStopTest(SkinFolderTestCase):
    """Ctrl-Z while a key is awaited, under a shell's job control."""

    def read_report(self, report, timeout=20):
        line = b""
        deadline = time.monotonic() + timeout
        while not line.endswith(b"\n"):
            left = deadline - time.monotonic()
            self.assertGreater(left, 0, f"no report from the job shell; so far {line!r}")
            if select.select([report], [], [], left)[0]:
                line += os.read(report, 1)
        return line.decode().strip()

    def test_ctrl_z_gives_the_terminal_back_and_fg_takes_key_mode_again(self):
        cases = [
            # what, arguments, what shows the wait, the key, exit status
            ("the replace question", ["-Suffix", "red", "-Model", "thug"],
             prompt("head_redp1.tga").encode(), b"n", 0),
            # The syntax screen is in colours: they are reset for the shell.
            ("the syntax screen", [], b"Always replace existing files", b"x", 255),
        ]
        for what, args, waiting, key, status in cases:
            with self.subTest(waiting_at=what):
                self.write("head_redp1.tga", b"an old damaged skin")
                self.stop_and_continue(args, waiting, key, status)
                self.assertEqual(self.read("head_redp1.tga"), b"an old damaged skin")

    def stop_and_continue(self, args, waiting, key, status):
        report_r, report_w = os.pipe()
        command_r, command_w = os.pipe()
        for fd in (report_r, report_w, command_r, command_w):
            self.addCleanup(os.close, fd)
        tool = PtyWoundmap(self.dir, *args,
                           launcher=(sys.executable, "-c", JOB_SHELL, str(report_w),
                                     str(command_r)),
                           pass_fds=(report_w, command_r))
        self.addCleanup(tool.close)
        tool.read_until(waiting)
        tool.settle()
        self.assertTrue(key_mode(tool.slave), "the wait is in single-key mode")
        colored = b"\x1b[" in tool.output

        tool.type(b"\x1a")  # Ctrl-Z
        self.assertEqual(self.read_report(report_r), "stopped")
        self.assertFalse(key_mode(tool.slave), "the stopped job left the terminal as it was")
        tool.settle(quiet=0.1)
        if colored:
            self.assertIn(b"\x1b[0m\r\n[1]+  Stopped", tool.output, "and in its own colours")

        os.write(command_w, b"c")  # fg
        deadline = time.monotonic() + 20
        while not key_mode(tool.slave):
            self.assertLess(time.monotonic(), deadline, "key mode not taken back after fg")
            time.sleep(0.05)
        if status == 0:
            # The question is asked again below what the shell wrote, the
            # cursor after it.
            tool.read_until(b"woundmap\r\n")
            tool.settle()
            rows, cursor = render(tool.output)
            self.assertEqual(rows[-3:], ["[1]+  Stopped                 woundmap", "woundmap",
                                         waiting.decode()])
            self.assertEqual(cursor, (len(rows) - 1, len(waiting.decode())))
        tool.type(key)  # one key, no Enter
        self.assertEqual(self.read_report(report_r), f"exit {status}")
        tool.settle(quiet=0.1)
        self.assertFalse(key_mode(tool.slave), "the mode is restored at the end")
        if status == 0:
            self.assertIn(b"Wrote 'legs_redp2.tga'", tool.output)
        else:
            self.assertTrue(colored, "the syntax screen is in colours")


# Large enough (a base file over a MiB) that the outputs are made on threads
# of their own while the question waits.
LARGE = (592, 592)


class WoundmapLargeStopTest(WoundmapStopTest):
    """The same with threads at work: the stop is still handled for the whole
    program and the terminal given back."""

    def setUp(self):
        super().setUp()
        for prefix in SIZES:
            self.write(f"{prefix}red.tga", base_file(prefix, LARGE))
        names = [f"models/actors/thug/{prefix}p{level}.tga" for prefix in SIZES for level in (1, 2)]
        self.write("woundmap.pak", archive(sizes={name: LARGE for name in names}))


if __name__ == "__main__":
    harness.main()
