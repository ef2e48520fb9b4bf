"""The terminal console as a user meets it: console_probe runs on a
pseudo-terminal (or with pipes and no input) and its bytes, exit status and
the terminal's mode afterwards are checked."""

import os
import signal
import subprocess
import termios
import time
import unittest

import harness
from pty_session import PtySession

IFLAG, OFLAG, CFLAG, LFLAG, ISPEED, OSPEED, CC = range(7)


class PtyProbe(PtySession):
    """console_probe on the slave side of a fresh pseudo-terminal, which is
    its controlling terminal."""

    def __init__(self, cwd, *args, rows=24, columns=80):
        super().__init__([harness.program("console_probe"), *args], cwd, rows=rows,
                         columns=columns, controlling=True)

    def finish(self, timeout=10):
        """Waits for the exit; returns (status, all output)."""
        return super().finish(timeout), self.output

    def await_single_key_mode(self, timeout=10):
        """Waits until the probe has switched the terminal for a key."""
        deadline = time.monotonic() + timeout
        while self.mode()[LFLAG] & termios.ICANON:
            if time.monotonic() > deadline:
                raise AssertionError("the terminal never left line mode")
            time.sleep(0.01)
        return self.mode()


class TerminalConsoleTest(harness.ScratchTestCase):

    def probe(self, *args, **size):
        probe = PtyProbe(self.dir, *args, **size)
        self.addCleanup(probe.close)
        return probe

    # --- output ---

    def test_colours_only_on_a_terminal_and_reset_at_exit(self):
        status, output = self.probe("colors").finish()
        self.assertEqual(status, 0)
        self.assertEqual(output, b"\x1b[97m\x1b[40mbright\x1b[90m\x1b[40mdark"
                                 b"\x1b[37m\x1b[40mplain\r\n\x1b[0m")

        self.assertEqual(self.run_tool("console_probe", "colors", timeout=10),
                         (0, b"brightdarkplain\n"))

    def test_control_characters_masked_only_on_a_terminal(self):
        name = "skin\x1b[2J\x1b]0;owned\x07.tga"
        status, output = self.probe("write", name).finish()
        self.assertEqual((status, output), (0, b"skin?[2J?]0;owned?.tga\r\n"))

        self.assertEqual(self.run_tool("console_probe", "write", name, timeout=10),
                         (0, name.encode() + b"\n"))

    def test_width_is_the_terminal_size(self):
        status, output = self.probe("width", rows=30, columns=100).finish()
        self.assertEqual((status, output), (0, b"columns 100 rows 30\r\n"))

        self.assertEqual(self.run_tool("console_probe", "width", timeout=10),
                         (0, b"columns 0 rows 0\n"))

    # --- keys ---

    def test_cursor_and_function_keys_are_decoded(self):
        probe = self.probe("keys", "6")
        probe.await_single_key_mode()
        probe.type(b"\x1b[A\x1bOP\x1b[15~\x1b[24~y")
        probe.read_until(b"key 79\r\n")
        probe.type(b"\x1b")  # alone: the Escape key itself
        status, output = probe.finish()
        self.assertEqual(status, 0)
        self.assertEqual(output, b"key ff48\r\nkey ff3b\r\nkey ff3f\r\nkey ff86\r\n"
                                 b"key 79\r\nkey 1b\r\n")

    def test_single_key_mode_only_while_waiting(self):
        probe = self.probe("keys", "1", "pause")
        waiting = probe.await_single_key_mode()
        self.assertEqual(waiting[LFLAG] & termios.ECHO, 0)
        self.assertTrue(waiting[LFLAG] & termios.ISIG)  # Ctrl-C still works

        probe.type(b"q")
        probe.read_until(b"paused\r\n")
        self.assertEqual(probe.output, b"key 71\r\npaused\r\n")
        self.assertEqual(probe.mode(), probe.mode_before)

    def test_fatal_signal_during_a_wait_restores_the_terminal(self):
        deliveries = [("Ctrl-C", b"\x03", signal.SIGINT), ("Ctrl-\\", b"\x1c", signal.SIGQUIT),
                      ("kill", None, signal.SIGTERM), ("kill", None, signal.SIGHUP)]
        for how, key, sig in deliveries:
            with self.subTest(how=how, signal=sig.name):
                probe = self.probe("keys", "1")
                probe.await_single_key_mode()
                if key is None:
                    probe.proc.send_signal(sig)
                else:
                    probe.type(key)
                status, _ = probe.finish()
                self.assertEqual(status, -sig)  # ended by the signal, as without us
                self.assertEqual(probe.mode(), probe.mode_before)

    def test_fatal_signal_resets_the_colours(self):
        probe = self.probe("colors", "wait")
        probe.read_until(b"plain\r\n")  # Ctrl-C drops output the pty still holds
        probe.await_single_key_mode()
        probe.type(b"\x03")
        status, output = probe.finish()
        self.assertEqual(status, -signal.SIGINT)
        self.assertTrue(output.endswith(b"plain\r\n\x1b[0m"), output)
        self.assertEqual(probe.mode(), probe.mode_before)

    def test_prompt_on_a_terminal(self):
        probe = self.probe("ask", "Go on", "Yes/No")
        probe.read_until(b"Go on? [Yes/No]")
        probe.await_single_key_mode()
        probe.type(b"\x1b[Bq")  # a cursor key and a key that answers nothing
        probe.type(b"N")
        status, output = probe.finish()
        self.assertEqual(status, 0)
        # Wiped with 5 + 7 + 4 blanks; the cursor goes back without writing.
        self.assertEqual(output, b"Go on? [Yes/No]\x1b[1G" + b" " * 15 + b"\x1b[1Ganswer 2\r\n")
        self.assertEqual(probe.mode(), probe.mode_before)

    def test_no_input_never_hangs(self):
        def closed_stdin():
            os.close(0)

        for name, stdin, preexec in [("/dev/null", subprocess.DEVNULL, None),
                                     ("closed", None, closed_stdin)]:
            with self.subTest(stdin=name):
                result = subprocess.run([harness.program("console_probe"), "keys", "3"],
                                        cwd=self.dir, stdin=stdin, preexec_fn=preexec,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        timeout=10)
                self.assertEqual((result.returncode, result.stdout), (0, b"ended\n"))

        # Off a terminal the question stays on its line; with no answer to
        # show, only the line end follows it.
        self.assertEqual(self.run_tool("console_probe", "ask", "Go on", "", timeout=10),
                         (0, b"Go on? [Yes/No]\nanswer 0\n"))

    def test_piped_input_is_one_key_per_byte(self):
        result = subprocess.run([harness.program("console_probe"), "keys", "9"], cwd=self.dir,
                                input=b"\x1b[Ay", stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=10)
        self.assertEqual((result.returncode, result.stdout),
                         (0, b"key 1b\nkey 5b\nkey 41\nkey 79\nended\n"))


if __name__ == "__main__":
    harness.main()
