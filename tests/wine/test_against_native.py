"""The Windows programs under wine against the native ones: the same skins
and archives in two scratch folders, one run each, and the files they leave
compared byte for byte. Console lines end in CR LF on Windows and in LF on
POSIX; the texts are otherwise the same."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import wine_run

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from skin_files import make_pak  # noqa: E402

ARGS = None
SKIN_FILES = ["head_sample.tga", "body_sample.tga", "legs_sample.tga"]
OUTPUTS = [f"{part}_sample{level}.tga" for part in ("head", "body", "legs")
           for level in ("p1", "p2")]


def native(name):
    return os.path.join(ARGS.native, "bin", name)


def windows(name):
    return os.path.join(ARGS.bin, name + ".exe")


def folder_bytes(folder):
    """Every file of a folder by name, with its bytes."""
    contents = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            contents[name] = f.read()
    return contents


class AgainstNativeTest(unittest.TestCase):
    def setUp(self):
        self.native_dir = tempfile.mkdtemp(prefix="skintools-native-")
        self.windows_dir = tempfile.mkdtemp(prefix="skintools-wine-")

    def tearDown(self):
        for folder in (self.native_dir, self.windows_dir):
            for root, _, _ in os.walk(folder):
                os.chmod(root, 0o755)
            shutil.rmtree(folder, ignore_errors=True)

    def put(self, name, data, mode=0o644):
        for folder in (self.native_dir, self.windows_dir):
            path = os.path.join(folder, name)
            with open(path, "wb") as f:
                f.write(data)
            os.chmod(path, mode)

    def run_native(self, program, *args):
        result = subprocess.run([native(program), *args], cwd=self.native_dir,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=120)
        return result.returncode, result.stdout

    def run_windows(self, program, *args):
        return self.run_windows_command([windows(program), *args])

    def run_windows_command(self, command):
        result = subprocess.run([ARGS.wine, *command], cwd=self.windows_dir,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=120)
        return result.returncode, result.stdout

    def held(self, name, mode):
        """hold_open.exe holding `name` of the Windows folder, once it says so."""
        holder = subprocess.Popen([ARGS.wine, os.path.join(ARGS.bin, "hold_open.exe"), name, mode],
                                  cwd=self.windows_dir, stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.assertEqual(holder.stdout.readline().strip(), b"held")
        return holder

    def release(self, holder):
        holder.stdin.close()
        self.assertEqual(holder.wait(timeout=60), 0)
        holder.stdout.close()

    def assert_same_runs(self, native_run, windows_run):
        status, output = windows_run
        self.assertEqual((status, output.replace(b"\r\n", b"\n")), native_run)
        self.assertNotIn(b"\n", output.replace(b"\r\n", b""), "a line end without its CR")

    def test_help_in_the_windows_spellings_is_the_native_help(self):
        native_run = self.run_native("woundmap", "--help")
        self.assertEqual(native_run[0], 0, native_run[1])
        for request in ("/?", "-H", "-HELP", "-help", "--HELP"):
            with self.subTest(request=request):
                self.assert_same_runs(native_run, self.run_windows("woundmap", request))
        self.assert_same_runs(self.run_native("twinfold", "--help"),
                              self.run_windows("twinfold", "/?"))

    def test_command_line_error_is_caught_by_the_errorlevel_idiom(self):
        script = os.path.join(self.windows_dir, "try.cmd")
        with open(script, "wb") as f:
            f.write(b"@echo off\r\n%1 -Suffix x -Modle y > nul\r\n"
                    b"if errorlevel 1 (echo FAILED %errorlevel%) else (echo PASSED)\r\n")
        for program in ("woundmap", "twinfold"):
            with self.subTest(program=program):
                _, output = self.run_windows_command(["cmd", "/c", "try.cmd", windows(program)])
                self.assertEqual(output, b"FAILED 255\r\n")
                self.assertEqual(self.run_native(program, "-Suffix", "x", "-Modle", "y")[0], 255)
                self.assertEqual(self.run_windows(program, "-Suffix", "x", "-Modle", "y")[0], 255)

    def answer_when_asked(self, command, cwd, keys):
        """Runs the command with its input a pipe on which each key is sent
        only once the question is out; returns the status and the output."""
        process = subprocess.Popen(command, cwd=cwd, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        output = b""
        while keys:
            byte = process.stdout.read(1)
            if not byte:
                break
            output += byte
            if output.endswith(b"[Yes/No/Always]"):
                process.stdin.write(keys.pop(0))
                process.stdin.flush()
        process.stdin.close()
        output += process.stdout.read()
        process.stdout.close()
        return process.wait(timeout=120), output

    def test_keys_that_come_later_down_a_pipe_answer_as_natively(self):
        for name in SKIN_FILES:
            with open(os.path.join(ARGS.native, "data", name), "rb") as f:
                self.put(name, f.read())
        with open(native("woundmap.pak"), "rb") as f:
            self.put("woundmap.pak", f.read())
        self.put("head_samplep1.tga", b"old bytes")
        self.put("body_samplep2.tga", b"old bytes")
        args = ["-Suffix", "sample", "-Model", "thug"]
        native_run = self.answer_when_asked([native("woundmap"), *args], self.native_dir,
                                            [b"y", b"n"])
        self.assertIn(b"[Yes/No/Always] Yes\n", native_run[1])
        windows_run = self.answer_when_asked([ARGS.wine, windows("woundmap"), *args],
                                             self.windows_dir, [b"y", b"n"])
        self.assert_same_runs(native_run, windows_run)
        self.assertEqual(folder_bytes(self.windows_dir), folder_bytes(self.native_dir))

    def test_build_ships_the_native_data(self):
        for name in ["woundmap.pak"]:
            with open(native(name), "rb") as a, open(os.path.join(ARGS.bin, name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)
        data = os.path.join(os.path.dirname(ARGS.bin), "data")
        for name in SKIN_FILES:
            with open(os.path.join(ARGS.native, "data", name), "rb") as a, \
                    open(os.path.join(data, name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)

    def test_demo_writes_the_native_outputs(self):
        for name in SKIN_FILES:
            with open(os.path.join(ARGS.native, "data", name), "rb") as f:
                self.put(name, f.read())
        with open(native("woundmap.pak"), "rb") as f:
            self.put("woundmap.pak", f.read())
        native_run = self.run_native("woundmap", "-Suffix", "sample", "-Model", "thug")
        windows_run = self.run_windows("woundmap", "-Suffix", "SAMPLE", "-Model", "Thug")
        self.assertEqual(native_run[0], 0, native_run[1])
        self.assert_same_runs(native_run, windows_run)
        native_files = folder_bytes(self.native_dir)
        self.assertEqual(folder_bytes(self.windows_dir), native_files)
        self.assertTrue(set(OUTPUTS) <= set(native_files))

    def test_names_in_another_script_are_found_and_written(self):
        for part in ("head", "body", "legs"):
            with open(os.path.join(ARGS.native, "data", f"{part}_sample.tga"), "rb") as f:
                self.put(f"{part}_r\u00f6d.tga", f.read())
        with open(native("woundmap.pak"), "rb") as f:
            self.put("woundmap.pak", f.read())
        native_run = self.run_native("woundmap", "-Suffix", "r\u00f6d", "-Model", "thug")
        windows_run = self.run_windows("woundmap", "-Suffix", "r\u00f6d", "-Model", "thug")
        self.assertIn("Wrote 'legs_r\u00f6dp2.tga'".encode(), native_run[1])
        self.assert_same_runs(native_run, windows_run)
        self.assertEqual(folder_bytes(self.windows_dir), folder_bytes(self.native_dir))

    def test_every_skin_with_its_picture_is_the_native_run(self):
        # Two skins, one of them named in another script, found in the folder;
        # the pictures and the outputs byte for byte as natively.
        for suffix in ("sample", "r\u00f6d"):
            for part in ("head", "body", "legs"):
                with open(os.path.join(ARGS.native, "data", f"{part}_sample.tga"), "rb") as f:
                    self.put(f"{part}_{suffix}.tga", f.read())
        with open(native("woundmap.pak"), "rb") as f:
            self.put("woundmap.pak", f.read())
        native_run = self.run_native("woundmap", "-All", "-Model", "thug", "-Preview")
        windows_run = self.run_windows("woundmap", "-A", "-M", "thug", "-P")
        self.assertIn("Skin 'r\u00f6d'".encode(), native_run[1])
        self.assertIn(b"Wrote 'sample_preview.png'", native_run[1])
        self.assert_same_runs(native_run, windows_run)
        self.assertEqual(folder_bytes(self.windows_dir), folder_bytes(self.native_dir))

    def test_fold_of_duplicates_is_the_native_fold(self):
        members = [("maps/a.bsp", b"A" * 5000), ("maps/b.bsp", b"B" * 300),
                   ("maps/a2.bsp", b"A" * 5000), ("sound/x.wav", b""),
                   ("maps/b2.bsp", b"B" * 300), ("sound/y.wav", b"")]
        self.put("pak0.pak", make_pak(members))
        native_run = self.run_native("twinfold", "-Source", "pak0.pak")
        windows_run = self.run_windows("twinfold", "-Source", "PAK0.PAK")
        self.assertEqual(native_run[0], 0, native_run[1])
        self.assert_same_runs(native_run, windows_run)
        self.assertEqual(folder_bytes(self.windows_dir), folder_bytes(self.native_dir))

    def test_read_only_archive_is_refused_as_natively(self):
        archive = make_pak([("a", b"same"), ("b", b"same")])
        self.put("ro.pak", archive, mode=0o444)
        native_run = self.run_native("twinfold", "-Source", "ro.pak")
        windows_run = self.run_windows("twinfold", "-Source", "ro.pak")
        self.assertNotEqual(native_run[0], 0)
        self.assert_same_runs(native_run, windows_run)
        self.assertEqual(folder_bytes(self.windows_dir), {"ro.pak": archive})

    def test_archive_another_program_has_open_is_refused_at_once(self):
        archive = make_pak([("a", b"same"), ("b", b"same")])
        self.put("busy.pak", archive)
        # However it shares the file, a program that has it open keeps it
        # from being replaced: the fold is refused before any work.
        for mode in ("read", "read-delete", "share-all"):
            with self.subTest(holder_shares=mode):
                holder = self.held("busy.pak", mode)
                status, output = self.run_windows("twinfold", "-Source", "busy.pak")
                self.release(holder)
                self.assertEqual(output.split(b"\r\n")[-2:], [
                    b"p_ShrinkPAK: 'busy.pak' is in use by another program, left unchanged", b""])
                self.assertEqual(status, 1)
                self.assertEqual(folder_bytes(self.windows_dir), {"busy.pak": archive})

    def test_archive_a_reader_holds_open_is_listed_as_natively(self):
        archive = make_pak([("a", b"same"), ("b", b"same"), ("c", b"other")])
        self.put("held.pak", archive)
        native_run = self.run_native("twinfold", "-Source", "held.pak", "-List")
        self.assertEqual(native_run[0], 0, native_run[1])
        holder = self.held("held.pak", "read")
        windows_run = self.run_windows("twinfold", "-Source", "held.pak", "-List")
        self.release(holder)
        self.assert_same_runs(native_run, windows_run)
        self.assertEqual(folder_bytes(self.windows_dir), {"held.pak": archive})

    def test_output_another_program_has_open_is_in_use_not_denied(self):
        for name in SKIN_FILES:
            with open(os.path.join(ARGS.native, "data", name), "rb") as f:
                self.put(name, f.read())
        with open(native("woundmap.pak"), "rb") as f:
            self.put("woundmap.pak", f.read())
        self.put("head_samplep1.tga", b"old bytes")
        holder = self.held("head_samplep1.tga", "share-all")
        status, output = self.run_windows("woundmap", "-Suffix", "sample", "-Model", "thug",
                                          "-Replace")
        self.release(holder)
        self.assertIn(b"\r\nCannot write 'head_samplep1.tga': in use by another program\r\n"
                      b"Wrote 'head_samplep2.tga'\r\n", output)
        self.assertEqual(status, 1)
        files = folder_bytes(self.windows_dir)
        self.assertEqual(files["head_samplep1.tga"], b"old bytes")
        self.assertEqual(set(files), set(SKIN_FILES) | set(OUTPUTS) | {"woundmap.pak"},
                         "no temporary file is left")


if __name__ == "__main__":
    wine_run.main()
