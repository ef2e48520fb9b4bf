"""twinfold end to end: the built program folds archives in a scratch folder,
and every way a rewrite can fail leaves the archive byte for byte as it was."""

import os
import re
import shutil
import stat
import struct
import subprocess
import tempfile

import fault_injection
import harness
from skin_files import PAK_HEADER, make_pak, pak_entry, pak_header, read_pak

BANNER_TITLE = b"Twinfold, version 0.1\n"


def summary_line(before, after, copies, members, listed=False, already=False):
    """The line after the report, from the lengths of the archive before
    and after the fold and the report's counts; `already` when the fold
    gives the very bytes it read."""
    longer = after > before
    verb = b"Would fold" if listed or longer else b"Folded"
    if longer:
        change = b"%d more; the archive is left as it is, nothing written" % (after - before)
    else:
        change = b"%d %s" % (before - after, b"to save" if listed else b"saved")
    line = b"%s %d of %d members: %d -> %d bytes, %s" % (verb, copies, members, before, after,
                                                          change)
    if longer:
        pass
    elif listed:
        line += b"; nothing written"
    elif already:
        line += b" (already folded, nothing written)"
    return line


def fold_reference(archive, listed=False):
    """The fold written from the file format: returns the report lines with
    the summary after them (that of -List when `listed`), and the bytes of
    the folded archive: the archive itself when folding would make it
    longer."""
    entries = []
    for name, member_offset, size in read_pak(archive)[2]:
        data = archive[member_offset:member_offset + size]
        entries.append((name, data + bytes(size - len(data))))
    first_with = {}
    owners = [first_with.setdefault(data, i) for i, (_, data) in enumerate(entries)]
    stored, offsets, lines = b"", [], [f"Comparing {len(entries)}files...".encode()]
    for i, (name, data) in enumerate(entries):
        unique = owners[i] == i
        offsets.append(PAK_HEADER + len(stored) if unique else offsets[owners[i]])
        stored += data if unique else b""
        shown = name.split(b"\0")[0]
        lines.append(b'Chunk[%d]: "%s" %s' % (i, shown, b"UNIQUE" if unique else b"COPY"))
    directory = b"".join(pak_entry(name, offsets[i], len(data))
                         for i, (name, data) in enumerate(entries))
    header = pak_header(PAK_HEADER + len(stored), len(directory))
    folded = header + stored + directory
    copies = sum(1 for i, owner in enumerate(owners) if owner != i)
    lines.append(summary_line(len(archive), len(folded), copies, len(entries), listed=listed,
                              already=folded == archive))
    return b"".join(line + b"\n" for line in lines), archive if len(folded) > len(archive) else folded


def sample_archive():
    return make_pak([("maps/e1m1.bsp", b"level data" * 30),
                     ("Sound/Door.WAV", b"creak" * 40),
                     ("sound/door2.wav", b"creak" * 40),
                     (b"gfx/logo.lmp\0old name bytes", b"\x00\x01logo"),
                     ("sound/door3.wav", b"creak" * 40)])


class TwinfoldTest(harness.ScratchTestCase):
    def twinfold(self, *args, limit=None, timeout=60, env=None):
        """Runs twinfold with no standard input; `limit` is a file-size limit
        in 1024-byte blocks (ulimit -f). Returns (status, report): the report
        is what follows the banner."""
        command = [harness.program("twinfold"), *args]
        if limit is not None:
            command = ["bash", "-c", f'ulimit -f {limit}; exec "$0" "$@"', *command]
        result = subprocess.run(command, cwd=self.dir, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                timeout=timeout, env=env)
        self.assertTrue(result.stdout.startswith(BANNER_TITLE), result.stdout)
        banner_end = result.stdout.find(b"\n\n")
        self.assertGreater(banner_end, 0, result.stdout)
        return result.returncode, result.stdout[banner_end + 2:]

    def folder(self, sub="."):
        return sorted(os.listdir(self.path(sub)))

    def assert_refused(self, name, args, report, status=1, **run):
        """The run fails with `report` and leaves `name` exactly as it was."""
        before = self.read(name)
        self.assertEqual(self.twinfold(*args, **run), (status, report))
        self.assertEqual(self.read(name), before)

    def test_folds_the_archive_named_in_any_case(self):
        archive = sample_archive()
        self.write("Pak0.PAK", archive)
        report, folded = fold_reference(archive)
        self.assertEqual(report,
                         b"Comparing 5files...\n"
                         b'Chunk[0]: "maps/e1m1.bsp" UNIQUE\n'
                         b'Chunk[1]: "Sound/Door.WAV" UNIQUE\n'
                         b'Chunk[2]: "sound/door2.wav" COPY\n'
                         b'Chunk[3]: "gfx/logo.lmp" UNIQUE\n'
                         b'Chunk[4]: "sound/door3.wav" COPY\n'
                         b"Folded 2 of 5 members: 1238 -> 838 bytes, 400 saved\n")
        self.assertEqual(len(archive), 12 + 300 + 200 + 200 + 6 + 200 + 5 * 64)
        self.assertEqual(len(folded), 12 + 300 + 200 + 6 + 5 * 64)

        self.assertEqual(self.twinfold("-Source", "  PAK0 "), (0, report))
        self.assertEqual(self.read("Pak0.PAK"), folded)
        self.assertEqual(self.folder(), ["Pak0.PAK"])

        # A second fold of its own output: the same lines, the same bytes,
        # and the file is not even rewritten.
        os.utime(self.path("Pak0.PAK"), ns=(1_000_000_000, 1_000_000_007))
        before = os.stat(self.path("Pak0.PAK"))
        again, _ = fold_reference(folded)
        self.assertTrue(again.endswith(b"838 -> 838 bytes, 0 saved (already folded, nothing written)\n"))
        self.assertEqual(self.twinfold("-s", "pak0.pak"), (0, again))
        self.assertEqual(self.read("Pak0.PAK"), folded)
        after = os.stat(self.path("Pak0.PAK"))
        self.assertEqual((after.st_ino, after.st_mtime_ns), (before.st_ino, before.st_mtime_ns))
        self.assertEqual(self.folder(), ["Pak0.PAK"])

    def test_folders_keep_their_case(self):
        archive = sample_archive()
        report, folded = fold_reference(archive)
        os.makedirs(self.path("My Mod"))
        os.makedirs(self.path("Games/Quake"))
        cases = [("My Mod/pak0.pak", "My Mod/Pak0"),
                 ("Games/Quake/PAK1.PAK", self.path("Games/Quake/PAK1"))]
        for stored, given in cases:
            with self.subTest(given=given):
                self.write(stored, archive)
                self.assertEqual(self.twinfold("-Source", given), (0, report))
                self.assertEqual(self.read(stored), folded)
        self.assertEqual(self.folder("My Mod"), ["pak0.pak"])
        self.assertEqual(self.folder("Games/Quake"), ["PAK1.PAK"])

    def test_the_spelling_typed_is_folded_before_its_lowered_twin(self):
        archive = sample_archive()
        twin = make_pak([("a", b"same"), ("b", b"same")])
        report, folded = fold_reference(archive)
        os.makedirs(self.path("Games"))
        os.makedirs(self.path("games"))
        for given in ("Games/Pak0.pak", "Games/Pak0"):
            with self.subTest(given=given):
                self.write("Games/Pak0.pak", archive)
                self.write("games/pak0.pak", twin)
                self.assertEqual(self.twinfold("-Source", given), (0, report))
                self.assertEqual(self.read("Games/Pak0.pak"), folded)
                self.assertEqual(self.read("games/pak0.pak"), twin)
        # A part not there as typed falls back to the one entry that matches
        # it in any case; the lines name the archive as found.
        self.write("Games/One.PAK", make_pak([("only", b"data")]))
        self.assert_refused("Games/One.PAK", ["-Source", "Games/ONE"],
                            b"Cannot shrink Games/One.PAK\n", status=0)
        self.assertEqual(self.folder("Games"), ["One.PAK", "Pak0.pak"])
        self.assertEqual(self.folder("games"), ["pak0.pak"])

    def test_names_that_differ_only_in_case_are_both_named(self):
        archive = make_pak([("a", b"same"), ("b", b"same")])
        self.write("DATA.pak", archive)
        self.write("Data.PAK", archive)
        os.mkdir(self.path("MODS"))
        os.mkdir(self.path("Mods"))
        for given, names in [("data", (b"DATA.pak", b"Data.PAK")), ("mods/x", (b"MODS", b"Mods"))]:
            with self.subTest(given=given):
                line = (b"p_ShrinkPAK: '%s' and '%s' differ only in letter case: "
                        b"none of them is used\n" % names)
                self.assertEqual(self.twinfold("-Source", given), (1, line))
        self.assertEqual(self.read("DATA.pak"), archive)
        self.assertEqual(self.read("Data.PAK"), archive)

    def test_names_are_lowered_and_completed(self):
        cases = [("Data", "data.pak"), ("DATA.PAK", "data.pak"), ("x.pak.bak", "x.pak.bak.pak")]
        for given, looked_for in cases:
            with self.subTest(given=given):
                self.assertEqual(self.twinfold("-Source", given),
                                 (1, b"p_ShrinkPAK: '%s' no found!\n" % looked_for.encode()))
        self.assertEqual(self.folder(), [])

    def test_blank_name_folds_the_file_named_dot_pak(self):
        archive = make_pak([("a", b"same"), ("b", b"same")])
        self.write(".pak", archive)
        report, folded = fold_reference(archive)
        self.assertEqual(self.twinfold("-Source", "   "), (0, report))
        self.assertEqual(self.read(".pak"), folded)

    def test_single_member_and_invalid_archives_are_left_alone(self):
        self.write("one.pak", make_pak([("only", b"data")]))
        self.write("bad.pak", b"KCAP" + bytes(8))
        self.write("short.pak", b"PACK")
        self.write("Odd.PAK", b"PACK" + struct.pack("<II", 12, 100))
        for listing in ([], ["-List"]):
            with self.subTest(listing=listing):
                self.assert_refused("one.pak", ["-Source", "one", *listing],
                                    b"Cannot shrink one.pak\n", status=0)
                self.assert_refused("bad.pak", [*listing, "-Source", "bad"],
                                    b"p_ShrinkPAK: 'bad.pak': PAK invalid signature!\n")
                self.assert_refused("short.pak", ["-Source", "short", *listing],
                                    b"p_ShrinkPAK: 'short.pak': PAK is NULL!\n")
                self.assert_refused("Odd.PAK", ["-Source", "odd", *listing],
                                    b"p_ShrinkPAK: 'Odd.PAK': file dictionary is empty or "
                                    b"corrupted!\n")

    def test_quiet_prints_only_problems_and_the_summary(self):
        archive = sample_archive()
        report, folded = fold_reference(archive)
        listed, _ = fold_reference(archive, listed=True)
        summary = report.splitlines(keepends=True)[-1]
        self.write("pak0.pak", archive)
        self.assertEqual(self.twinfold("-Source", "pak0", "-List", "-Q"),
                         (0, listed.splitlines(keepends=True)[-1]))
        self.assertEqual(self.read("pak0.pak"), archive)
        self.assertEqual(self.twinfold("-Quiet", "-Source", "pak0"), (0, summary))
        self.assertEqual(self.read("pak0.pak"), folded)
        self.write("bad.pak", b"KCAP" + bytes(8))
        self.assertEqual(self.twinfold("-Source", "bad", "-quiet"),
                         (1, b"p_ShrinkPAK: 'bad.pak': PAK invalid signature!\n"))

    def test_list_says_what_a_fold_does_and_writes_nothing(self):
        archive = sample_archive()
        self.write("copy.pak", archive)
        self.write("pak0.pak", archive)
        # Write-protected, so that a fold would refuse it; read last before
        # it was modified, both long ago, so that any read would move the
        # access time (relatime), which the listing leaves.
        os.chmod(self.path("pak0.pak"), 0o444)
        os.utime(self.path("pak0.pak"), ns=(1_000_000_000_000_000_003, 1_500_000_000_000_000_007))
        before = os.stat(self.path("pak0.pak"))
        log_folder = tempfile.mkdtemp(prefix="skintools-log-")
        self.addCleanup(shutil.rmtree, log_folder, ignore_errors=True)
        log = os.path.join(log_folder, "calls")

        # The fold's own calls, so that the listing's zeros mean something.
        status, folded_report = self.twinfold("-Source", "copy",
                                              env=fault_injection.shim_env(log=log))
        self.assertEqual(status, 0)
        fold_calls = fault_injection.read_counts(log)
        self.assertGreater(fold_calls["write"], 0)
        self.assertGreater(fold_calls["open-write"], 0)
        self.assertGreater(fold_calls["rename"], 0)
        for spelling in ("-List", "-L", "-list"):
            with self.subTest(spelling=spelling):
                status, listed = self.twinfold("-Source", "pak0", spelling,
                                               env=fault_injection.shim_env(log=log))
                self.assertEqual(status, 0)
                self.assertEqual(fault_injection.read_counts(log),
                                 {"write": 0, "fsync": 0, "rename": 0, "open-write": 0})
                self.assertEqual(listed, fold_reference(archive, listed=True)[0])
                *lines, summary = listed.splitlines()
                *fold_lines, fold_summary = folded_report.splitlines()
                self.assertEqual(lines, fold_lines)
                # The same figures, and they are those of the files.
                figures = re.findall(rb"\d+", summary)
                self.assertEqual(figures, re.findall(rb"\d+", fold_summary))
                self.assertEqual([int(f) for f in figures],
                                 [sum(line.endswith(b" COPY") for line in lines), len(lines) - 1, len(archive), len(self.read("copy.pak")),
                                  len(archive) - len(self.read("copy.pak"))])
                self.assertTrue(summary.endswith(b"; nothing written"), summary)

                # Looked at before it is read here, which moves the time.
                after = os.stat(self.path("pak0.pak"))
                self.assertEqual(
                    (after.st_ino, after.st_mode, after.st_atime_ns, after.st_mtime_ns,
                     after.st_ctime_ns),
                    (before.st_ino, before.st_mode, before.st_atime_ns, before.st_mtime_ns,
                     before.st_ctime_ns))
                self.assertEqual(self.read("pak0.pak"), archive)
                os.utime(self.path("pak0.pak"), ns=(before.st_atime_ns, before.st_mtime_ns))
                before = os.stat(self.path("pak0.pak"))
                self.assertEqual(self.folder(), ["copy.pak", "pak0.pak"])

    def test_output_to_a_closed_pipe_does_not_stop_the_fold(self):
        # As in "twinfold ... | head -1": the reader is gone before the end.
        archive = sample_archive()
        self.write("pak0.pak", archive)
        self.write("ro.pak", archive)
        os.chmod(self.path("ro.pak"), 0o444)
        cases = [("pak0", 0, fold_reference(archive)[1]), ("ro", 1, archive),
                 ("missing", 1, None)]
        for name, status, after in cases:
            with self.subTest(name=name):
                read_end, write_end = os.pipe()
                os.close(read_end)
                try:
                    result = subprocess.run([harness.program("twinfold"), "-Source", name],
                                            cwd=self.dir, stdin=subprocess.DEVNULL,
                                            stdout=write_end, stderr=write_end, timeout=60)
                finally:
                    os.close(write_end)
                self.assertEqual(result.returncode, status)
                if after is not None:
                    self.assertEqual(self.read(name + ".pak"), after)
        self.assertEqual(self.folder(), ["pak0.pak", "ro.pak"])

    def test_a_fold_never_makes_an_archive_longer(self):
        # Three members that overlap in ten stored bytes would take 27 apart.
        directory = (pak_entry("a", 12, 10) + pak_entry("b", 13, 9) + pak_entry("c", 14, 8))
        archive = pak_header(22, len(directory)) + b"0123456789" + directory
        self.write("over.pak", archive)
        os.utime(self.path("over.pak"), ns=(4_000_000_000_000_000_003, 1_000_000_000_000_000_007))
        before = os.stat(self.path("over.pak"))
        self.assertEqual(len(archive), 214)
        for listing in ([], ["-List"]):
            with self.subTest(listing=listing):
                report, kept = fold_reference(archive, listed=bool(listing))
                self.assertEqual(kept, archive)
                self.assertEqual(report,
                                 b"Comparing 3files...\n"
                                 b'Chunk[0]: "a" UNIQUE\n'
                                 b'Chunk[1]: "b" UNIQUE\n'
                                 b'Chunk[2]: "c" UNIQUE\n'
                                 b"Would fold 0 of 3 members: 214 -> 231 bytes, 17 more; "
                                 b"the archive is left as it is, nothing written\n")
                self.assertEqual(self.twinfold("-Source", "over", *listing), (0, report))
                self.assertEqual(self.read("over.pak"), archive)
                after = os.stat(self.path("over.pak"))
                self.assertEqual((after.st_ino, after.st_mtime_ns, after.st_ctime_ns),
                                 (before.st_ino, before.st_mtime_ns, before.st_ctime_ns))
                self.assertEqual(self.folder(), ["over.pak"])

    def test_other_hard_links_are_named_and_keep_the_old_archive(self):
        archive = sample_archive()
        report, folded = fold_reference(archive)
        comparing, rest = report.split(b"\n", 1)
        self.write("a.pak", archive)
        os.link(self.path("a.pak"), self.path("b.pak"))
        os.link(self.path("a.pak"), self.path("c.pak"))
        # A listing writes nothing, so no name loses anything.
        self.assertEqual(self.twinfold("-Source", "a", "-List"),
                         (0, fold_reference(archive, listed=True)[0]))
        cases = [("a", b"p_ShrinkPAK: 'a.pak' has 2 other names (hard links), "
                       b"which keep the old archive\n"),
                 ("b", b"p_ShrinkPAK: 'b.pak' has 1 other name (a hard link), "
                       b"which keeps the old archive\n"),
                 ("c", b"")]
        for name, line in cases:
            with self.subTest(name=name):
                self.assertEqual(self.twinfold("-Source", name),
                                 (0, comparing + b"\n" + line + rest))
                self.assertEqual(self.read(name + ".pak"), folded)
        self.assertEqual(os.stat(self.path("a.pak")).st_nlink, 1)
        # Folded already: nothing is written, so nothing is said of links.
        os.link(self.path("a.pak"), self.path("d.pak"))
        again, _ = fold_reference(folded)
        self.assertEqual(self.twinfold("-Source", "a"), (0, again))
        self.assertEqual(self.folder(), ["a.pak", "b.pak", "c.pak", "d.pak"])

    def test_a_long_report_off_a_terminal_goes_out_in_large_writes(self):
        if shutil.which("strace") is None:
            self.skipTest("strace is not installed")
        members = [(f"m{i:04d}", bytes([i % 7]) * 9) for i in range(3000)]
        archive = make_pak(members)
        self.write("many.pak", archive)
        report, folded = fold_reference(archive)
        trace = self.path("trace")
        # LeakSanitizer cannot run under ptrace; the sanitized build's other
        # checks still do.
        env = dict(os.environ)
        options = env.get("ASAN_OPTIONS", "")
        env["ASAN_OPTIONS"] = (options + ":" if options else "") + "detect_leaks=0"
        with open(self.path("out"), "wb") as out:
            result = subprocess.run(["strace", "-qq", "-e", "trace=write,writev", "-o", trace,
                                     harness.program("twinfold"), "-Source", "many"],
                                    cwd=self.dir, stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=subprocess.PIPE, timeout=60, env=env)
        self.assertEqual(result.returncode, 0, result.stderr)
        printed = self.read("out")
        self.assertTrue(printed.endswith(b"\n\n" + report), printed[-200:])
        self.assertEqual(self.read("many.pak"), folded)
        with open(trace) as f:
            to_output = [line for line in f if re.match(r"write(v)?\(1,", line)]
        # About 85 KB of lines: two writes of 64 KiB and the rest, then the
        # summary; the banner and "Comparing" before them.
        self.assertLessEqual(len(to_output), 12, "".join(to_output[:20]))

    def test_command_line_errors_touch_no_file(self):
        self.write("a.pak", sample_archive())
        for args in ([], ["-Source", "a", "-Source", "a"], ["-Source"], ["a.pak"]):
            with self.subTest(args=args):
                before = self.read("a.pak")
                status, _ = self.twinfold(*args)
                self.assertEqual(status, 255)
                self.assertEqual(self.read("a.pak"), before)
        self.assertEqual(self.folder(), ["a.pak"])

    def test_file_size_limit_during_the_rewrite(self):
        self.write("big.pak", make_pak([("a", b"a" * 3000), ("b", b"b" * 3000), ("c", b"a" * 3000)]))
        self.assert_refused("big.pak", ["-Source", "big"],
                            b"Comparing 3files...\n"
                            b"p_ShrinkPAK: cannot write 'big.pak': File too large\n", limit=2)
        self.assertEqual(self.folder(), ["big.pak"])

    def test_full_file_system_during_the_rewrite(self):
        small = self.path("small")
        os.mkdir(small)
        mount = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", small],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=30)
        if mount.returncode != 0:
            self.skipTest("cannot mount a small file system here: "
                          + mount.stdout.decode(errors="replace").strip())
        try:
            # 49 KiB in; the folded 37 KiB does not fit in what is left of 64 KiB.
            members = [(f"m{i}", bytes([i]) * 12288) for i in range(4)] + [("dup", bytes(12288))]
            self.write("small/full.pak", make_pak(members))
            self.assert_refused("small/full.pak", ["-Source", "small/full"],
                                b"Comparing 5files...\n"
                                b"p_ShrinkPAK: cannot write 'small/full.pak': "
                                b"No space left on device\n")
            self.assertEqual(self.folder("small"), ["full.pak"])
        finally:
            # Before the scratch folder is removed, which a mount would block.
            subprocess.run(["umount", small], timeout=30)

    def test_read_only_archive_is_refused(self):
        self.write("ro.pak", sample_archive())
        os.chmod(self.path("ro.pak"), 0o444)
        self.assert_refused("ro.pak", ["-Source", "ro"],
                            b"p_ShrinkPAK: 'ro.pak' is read-only, left unchanged\n")
        self.assertEqual(stat.S_IMODE(os.stat(self.path("ro.pak")).st_mode), 0o444)

    def test_symbolic_link_and_permission_bits(self):
        os.mkdir(self.path("store"))
        archive = sample_archive()
        self.write("store/real.pak", archive)
        os.chmod(self.path("store/real.pak"), 0o640)
        os.symlink("store/real.pak", self.path("link.pak"))
        report, folded = fold_reference(archive)

        # A failure through the link leaves the file it points to as it was.
        self.assert_refused("store/real.pak", ["-Source", "link"],
                            b"Comparing 5files...\n"
                            b"p_ShrinkPAK: cannot write 'link.pak': File too large\n", limit=0)

        self.assertEqual(self.twinfold("-Source", "link"), (0, report))
        self.assertTrue(os.path.islink(self.path("link.pak")))
        self.assertEqual(os.readlink(self.path("link.pak")), "store/real.pak")
        self.assertEqual(self.read("store/real.pak"), folded)
        self.assertEqual(stat.S_IMODE(os.stat(self.path("store/real.pak")).st_mode), 0o640)
        self.assertEqual(self.folder("store"), ["real.pak"])


if __name__ == "__main__":
    harness.main()
