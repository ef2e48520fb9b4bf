"""The one pseudo-terminal helper of the tests: a program run on the slave
side of a fresh pseudo-terminal of a given size, its output read from the
master side, keys typed into it; and Screen, which rebuilds from the bytes
what an xterm of that size shows."""

import fcntl
import os
import re
import select
import struct
import subprocess
import termios
import time
import unicodedata


def take_controlling_terminal():
    """For preexec_fn after setsid(): the pty on stdin becomes the process's
    terminal, so Ctrl-C and Ctrl-Z typed on it reach the process."""
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


def set_size(fd, rows, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


class PtySession:
    """`command` on a fresh pseudo-terminal `rows` by `columns`, in a session
    of its own (with the terminal as its controlling one when asked)."""

    def __init__(self, command, cwd, rows=24, columns=80, controlling=False, pass_fds=(),
                 env=None):
        self.master, self.slave = os.openpty()
        set_size(self.slave, rows, columns)
        self.mode_before = termios.tcgetattr(self.slave)
        self.output = b""
        self.proc = subprocess.Popen(
            command, cwd=cwd, stdin=self.slave, stdout=self.slave, stderr=self.slave,
            start_new_session=True, pass_fds=pass_fds, env=env,
            preexec_fn=take_controlling_terminal if controlling else None)

    def read_some(self, timeout):
        """Adds what arrives within `timeout` seconds; False when nothing
        did, or the terminal is gone."""
        if not select.select([self.master], [], [], timeout)[0]:
            return False
        try:
            data = os.read(self.master, 4096)
        except OSError:  # every writer has closed the terminal
            return False
        self.output += data
        return bool(data)

    def read_until(self, marker, timeout=20):
        """Reads until `marker` has been shown; the output so far."""
        deadline = time.monotonic() + timeout
        while marker not in self.output:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"{marker!r} not seen; output so far {self.output!r}")
            self.read_some(left)
        return self.output

    def settle(self, quiet=0.3):
        """Reads until nothing more arrives for a moment: the program waits."""
        while self.read_some(quiet):
            pass

    def type(self, keys):
        os.write(self.master, keys)

    def mode(self):
        return termios.tcgetattr(self.slave)

    def finish(self, timeout=30):
        """Waits for the exit and reads what is left; the exit status."""
        status = self.proc.wait(timeout=timeout)
        while self.read_some(0.1):
            pass
        return status

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=10)
        os.close(self.master)
        os.close(self.slave)


CONTROL = re.compile(r"\x1b\[([0-9;?]*)([A-Za-z])|([\r\n\b])|(.)", re.S)


def columns_of(char):
    """Columns an xterm gives a character: two for East Asian wide ones."""
    return 2 if unicodedata.east_asian_width(char) in ("W", "F") else 1


class Screen:
    """An xterm of `rows` by `columns` fed with a program's bytes: text with
    the deferred wrap (and a wide character that finds one column left
    wrapped first), line ends and wraps that scroll at the bottom row, CR,
    backspace, and the cursor moves A, B, C, D, G and K. Colours are
    ignored. `rows` None is a screen that never scrolls."""

    def __init__(self, columns=80, rows=None):
        self.columns, self.rows = columns, rows
        self.lines = [[]]
        self.row = self.column = 0
        self.wrap_pending = False
        self.scrolled = 0

    def down(self):
        self.row += 1
        if self.rows is not None and self.row == self.rows:
            self.lines.pop(0)
            self.row -= 1
            self.scrolled += 1
        while len(self.lines) <= self.row:
            self.lines.append([])

    def put(self, char):
        width = columns_of(char)
        if self.wrap_pending or self.column + width > self.columns:
            self.down()
            self.column = 0
        self.wrap_pending = False
        line = self.lines[self.row]
        line.extend(" " * (self.column + width - len(line)))
        line[self.column] = char
        if width == 2:
            line[self.column + 1] = ""
        self.column += width
        if self.column == self.columns:
            self.column, self.wrap_pending = self.columns - 1, True

    def feed(self, output):
        for match in CONTROL.finditer(output.decode("utf-8")):
            params, command, control, char = match.groups()
            count = int(params) if params and params.isdigit() else 1
            if char is not None:
                self.put(char)
                continue
            self.wrap_pending = False
            if command == "G":
                self.column = min(count, self.columns) - 1
            elif command == "A":
                self.row = max(0, self.row - count)
            elif command == "B":
                self.row = min(self.row + count, (self.rows or self.row + count + 1) - 1)
            elif command == "C":
                self.column = min(self.column + count, self.columns - 1)
            elif command == "D":
                self.column = max(0, self.column - count)
            elif command == "K":
                del self.lines[self.row][self.column:]
            elif control == "\r":
                self.column = 0
            elif control == "\n":
                self.down()
            elif control == "\b":
                self.column = max(0, self.column - 1)
            while len(self.lines) <= self.row:
                self.lines.append([])
        return self

    def text(self):
        """The rows with trailing blanks removed."""
        return ["".join(line).rstrip(" ") for line in self.lines]

    def cursor(self):
        """(row, column), 0-based; the column after the last one while a
        wrap is pending."""
        return self.row, self.column + (1 if self.wrap_pending else 0)


def render(output, columns=80):
    """The rows a never-scrolling xterm shows for the bytes, trailing blanks
    removed, and the cursor (row, column), 0-based."""
    screen = Screen(columns).feed(output)
    return screen.text(), screen.cursor()
