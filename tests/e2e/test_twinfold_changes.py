"""twinfold when another program changes the archive while it is folded: the
fold is written, and just before it would take the archive's place the
preloaded fault library runs a command that replaces the archive, writes
into it, re-points its link, removes it or moves its folder. None of these
may be overwritten with the fold of the old bytes: one line says so, the
status is 1, no temporary file is left, and what the other program made is
kept. The archive is locked while it is folded, and an archive locked by
another program, or one that may not be read, is left alone."""

import fcntl
import os
import subprocess

import fault_injection
import harness
from skin_files import make_pak
from test_twinfold import fold_reference

# The new archive is synced once, just before the name is checked and the
# rename is made: the moment another program's change would be lost.
AT_THE_LAST_MOMENT = ("fsync", 1)
CHANGED = (b"Comparing 3files...\n"
           b"p_ShrinkPAK: 'data.pak' changed while it was folded, left unchanged\n")
# A time long past, so that any write during the fold shows in the file's time.
LONG_AGO = (1_000_000_000, 1_000_000_000)


def archive():
    return make_pak([("maps/e1m1.bsp", b"level data" * 30), ("sound/door.wav", b"creak" * 40),
                     ("sound/door2.wav", b"creak" * 40)])


NEWER = make_pak([("maps/e1m1.bsp", b"newer level" * 30), ("x", b"x")])


class TwinfoldChangesTest(harness.ScratchTestCase):

    def fold(self, source="data", env=None):
        status, output = self.run_tool("twinfold", "-Source", source, env=env)
        return status, output[output.find(b"\n\n") + 2:]

    def fold_with_hook(self, command, source="data"):
        return self.fold(source, fault_injection.hook_env(*AT_THE_LAST_MOMENT, command))

    def tree(self):
        """Every file below the scratch folder: {relative name: bytes, or
        the target of a link}."""
        found = {}
        for folder, folders, files in os.walk(self.dir):
            for name in files + [f for f in folders if os.path.islink(os.path.join(folder, f))]:
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, self.dir)
                if os.path.islink(path):
                    found[relative] = "-> " + os.readlink(path)
                else:
                    with open(path, "rb") as f:
                        found[relative] = f.read()
        return found

    def test_an_archive_that_changed_is_never_replaced(self):
        original = archive()
        cases = [
            ("a newer archive moved over it", {"data.pak": original, "newer.pak": NEWER},
             "mv newer.pak data.pak", {"data.pak": NEWER}),
            ("a packer writing into it", {"data.pak": original},
             "printf XY | dd of=data.pak bs=1 seek=40 conv=notrunc 2>/dev/null",
             {"data.pak": original[:40] + b"XY" + original[42:]}),
            ("a packer adding to its end", {"data.pak": original}, "printf more >> data.pak",
             {"data.pak": original + b"more"}),
            ("only its time changed", {"data.pak": original}, "touch data.pak",
             {"data.pak": original}),
            ("removed", {"data.pak": original}, "rm data.pak", {}),
            ("its link re-pointed at a protected file",
             {"real.pak": original, "notes.txt": b"not an archive", "data.pak": "real.pak"},
             "ln -sfn notes.txt data.pak",
             {"real.pak": original, "notes.txt": b"not an archive", "data.pak": "-> notes.txt"}),
        ]
        for what, files, command, after in cases:
            with self.subTest(what):
                self.clear()
                self.make_tree(files)
                if "notes.txt" in files:
                    os.chmod(self.path("notes.txt"), 0o444)
                self.assertEqual(self.fold_with_hook(command), (1, CHANGED))
                self.assertEqual(self.tree(), after)

    def test_a_folder_moved_away_and_replaced(self):
        original = archive()
        self.make_tree({"sub/data.pak": original})
        status, report = self.fold_with_hook(
            "mv sub old && mkdir sub && cp old/data.pak sub/data.pak", source="sub/data")
        self.assertEqual((status, report),
                         (1, b"Comparing 3files...\n"
                             b"p_ShrinkPAK: 'sub/data.pak' changed while it was folded, "
                             b"left unchanged\n"))
        self.assertEqual(self.tree(), {"old/data.pak": original, "sub/data.pak": original})

    def test_an_archive_left_alone_meanwhile_is_folded(self):
        # The same moment, with a command that changes nothing.
        original = archive()
        report, folded = fold_reference(original)
        self.make_tree({"data.pak": original, "real.pak": original, "link.pak": "real.pak"})
        self.assertEqual(self.fold_with_hook("true"), (0, report))
        self.assertEqual(self.fold_with_hook("true", source="link"), (0, report))
        self.assertEqual(self.tree(),
                         {"data.pak": folded, "real.pak": folded, "link.pak": "-> real.pak"})

    def test_the_archive_is_locked_while_it_is_folded(self):
        original = archive()
        report, folded = fold_reference(original)
        self.make_tree({"data.pak": original})
        # flock(1) exits with 7 when another holds the lock.
        status, shown = self.fold_with_hook("flock -n -E 7 data.pak true; echo $? > lock.status")
        self.assertEqual((status, shown), (0, report))
        self.assertEqual(self.tree(), {"data.pak": folded, "lock.status": b"7\n"})

    def test_an_archive_locked_by_another_program_is_left_alone(self):
        original = archive()
        self.make_tree({"data.pak": original})
        with open(self.path("data.pak"), "rb") as held:
            fcntl.flock(held, fcntl.LOCK_EX)
            self.assertEqual(self.fold(), (1, b"p_ShrinkPAK: 'data.pak' is in use by another "
                                              b"program, left unchanged\n"))
        self.assertEqual(self.tree(), {"data.pak": original})

    def run_as_ordinary_user(self, *args):
        """Runs twinfold as a user whom permissions stop (root passes every
        check); returns (status, report after the banner)."""
        command = [harness.program("twinfold"), *args]
        if os.geteuid() == 0:
            as_nobody = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
            if subprocess.run([*as_nobody, harness.program("twinfold"), "--version"],
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=60).returncode != 0:
                self.skipTest("the program cannot be run as an ordinary user here")
            command = [*as_nobody, *command]
        done = subprocess.run(command, cwd=self.dir, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        return done.returncode, done.stdout[done.stdout.find(b"\n\n") + 2:]

    def test_an_archive_that_may_not_be_read(self):
        original = archive()
        self.make_tree({"data.pak": original})
        os.chmod(self.path("data.pak"), 0o200)
        os.chmod(self.dir, 0o755)
        self.assertEqual(self.run_as_ordinary_user("-Source", "data"),
                         (1, b"p_ShrinkPAK: cannot read 'data.pak': Permission denied\n"))
        os.chmod(self.path("data.pak"), 0o600)
        self.assertEqual(self.tree(), {"data.pak": original})

    def test_a_folder_that_may_not_be_written_is_named(self):
        original = archive()
        self.make_tree({"rodir/a.pak": original, "link.pak": "rodir/a.pak"})
        os.chmod(self.path("rodir/a.pak"), 0o666)
        os.chmod(self.path("rodir"), 0o555)
        os.chmod(self.dir, 0o755)
        real_folder = os.path.realpath(self.path("rodir"))
        cases = [("rodir/a", b"'rodir/a.pak' left unchanged: the folder 'rodir'"),
                 ("link", b"'link.pak' left unchanged: the folder '%s'" % real_folder.encode())]
        try:
            for given, words in cases:
                with self.subTest(source=given):
                    status, report = self.run_as_ordinary_user("-Source", given)
                    self.assertEqual(status, 1)
                    self.assertEqual(report.splitlines()[-1],
                                     b"p_ShrinkPAK: " + words + b" is not writable")
        finally:
            os.chmod(self.path("rodir"), 0o755)
        self.assertEqual(self.tree(), {"rodir/a.pak": original, "link.pak": "-> rodir/a.pak"})

    def make_tree(self, files):
        """Writes {name: bytes}; a str value makes the name a link to it. The
        files get a time long past."""
        for name, content in files.items():
            path = self.path(name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if isinstance(content, str):
                os.symlink(content, path)
                continue
            with open(path, "wb") as f:
                f.write(content)
            os.utime(path, LONG_AGO)

    def clear(self):
        """Empties the scratch folder (read-only files included)."""
        for name in os.listdir(self.dir):
            subprocess.run(["rm", "-rf", self.path(name)], check=True)


if __name__ == "__main__":
    harness.main()
