"""The release zip as a Windows user meets it: packed by cpack, unpacked into
folders named in other scripts, and run there as its README.txt says. The
README's lines end in CR LF and its commands name the zip's own folder; the
programs find woundmap.pak beside themselves whatever their folder is
called, and when it is missing say so once, in Windows' terms."""

import glob
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import zipfile

import wine_run

ARGS = None
# Accents, Cyrillic, and CJK with a space: none of them in the ANSI code page
# of wine's default (English) prefix.
FOLDERS = ["Jos\u00e9 M\u00fcller", "\u0414\u0430\u0448\u0430", "\u6f22\u5b57 \u30d5\u30a9\u30eb\u30c0"]
OUTPUTS = [f"{part}_sample{level}.tga" for part in ("head", "body", "legs")
           for level in ("p1", "p2")]


def manifest_of(program):
    """The application manifest a Windows program carries: the resource of
    type RT_MANIFEST (24), name 1, in its .rsrc section; None without one."""
    with open(program, "rb") as f:
        image = f.read()
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    table = pe + 24 + optional_size
    for i in range(sections):
        name, _, rva, _, raw = struct.unpack_from("<8sIIII", image, table + 40 * i)
        if name.rstrip(b"\0") == b".rsrc":
            break
    else:
        return None

    def entry(directory, wanted):
        named, numbered = struct.unpack_from("<12xHH", image, raw + directory)
        for k in range(named + numbered):
            ident, target = struct.unpack_from("<II", image, raw + directory + 16 + 8 * k)
            if wanted is None or ident == wanted:
                return target & 0x7FFFFFFF
        return None

    types = entry(0, 24)
    names = types is not None and entry(types, 1)
    language = names and entry(names, None)
    if not language:
        return None
    data_rva, size = struct.unpack_from("<II", image, raw + language)
    return image[raw + data_rva - rva:raw + data_rva - rva + size]


def screen_text(output):
    return output.replace(b"\r\n", b"\n")


class ZipTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="skintools-zip-")
        build = os.path.dirname(ARGS.bin)
        subprocess.run(["cpack", "-G", "ZIP", "--config", os.path.join(build, "CPackConfig.cmake"),
                        "-B", cls.scratch], check=True, stdout=subprocess.DEVNULL)
        (cls.zip_path,) = glob.glob(os.path.join(cls.scratch, "skintools-*-win64.zip"))
        cls.top = os.path.basename(cls.zip_path)[:-len(".zip")]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def unpack(self, folder):
        """The zip unpacked into `folder` of the scratch folder; its own folder."""
        into = os.path.join(self.scratch, folder)
        with zipfile.ZipFile(self.zip_path) as z:
            z.extractall(into)
        self.addCleanup(shutil.rmtree, into, True)
        return os.path.join(into, self.top)

    def run_wine(self, cwd, *command):
        result = subprocess.run([ARGS.wine, *command], cwd=cwd, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
        return result.returncode, result.stdout

    def native_sample_outputs(self):
        folder = tempfile.mkdtemp(dir=self.scratch)
        self.addCleanup(shutil.rmtree, folder, True)
        for part in ("head", "body", "legs"):
            shutil.copy(os.path.join(ARGS.native, "data", f"{part}_sample.tga"), folder)
        result = subprocess.run([os.path.join(ARGS.native, "bin", "woundmap"), "-Suffix", "sample",
                                 "-Model", "thug"], cwd=folder, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, timeout=120)
        files = {}
        for name in OUTPUTS:
            with open(os.path.join(folder, name), "rb") as f:
                files[name] = f.read()
        return result.stdout, files

    def test_readme_has_cr_lf_line_ends_and_names_the_zips_folder(self):
        with zipfile.ZipFile(self.zip_path) as z:
            names = z.namelist()
            readme = z.read(f"{self.top}/README.txt")
        self.assertTrue(all(name.startswith(self.top + "/") for name in names), names)
        self.assertTrue(readme.endswith(b"\r\n"))
        self.assertNotIn(b"\n", readme.replace(b"\r\n", b""), "a line end without its CR")
        folders = re.findall(rb"C:\\(skintools[-\w.]*\w)", readme)
        self.assertGreater(len(folders), 3)
        self.assertEqual(set(folders), {self.top.encode()})
        self.assertIn(b"cd C:\\" + self.top.encode() + b"\\sample\r\n  ..\\woundmap.exe ", readme)

    def test_both_programs_declare_long_names_and_utf8_in_their_manifest(self):
        for program in ("woundmap.exe", "twinfold.exe"):
            with self.subTest(program=program):
                manifest = manifest_of(os.path.join(ARGS.bin, program))
                self.assertIsNotNone(manifest)
                self.assertRegex(manifest, rb"<longPathAware [^>]*>true</longPathAware>")
                self.assertRegex(manifest, rb"<activeCodePage [^>]*>UTF-8</activeCodePage>")

    def test_the_readmes_sample_command_works_in_folders_named_in_other_scripts(self):
        native_output, native_files = self.native_sample_outputs()
        for folder in FOLDERS:
            with self.subTest(folder=folder):
                sample = os.path.join(self.unpack(folder), "sample")
                status, output = self.run_wine(sample, "..\\woundmap.exe", "-Suffix", "sample",
                                               "-Model", "thug")
                self.assertEqual((status, screen_text(output)), (0, native_output))
                for name in OUTPUTS:
                    with open(os.path.join(sample, name), "rb") as f:
                        self.assertEqual(f.read(), native_files[name], name)

    def test_a_missing_archive_is_said_once_in_windows_terms(self):
        for folder in FOLDERS[:1]:
            top = self.unpack(folder)
            os.remove(os.path.join(top, "woundmap.pak"))
            status, output = self.run_wine(os.path.join(top, "sample"), "..\\woundmap.exe",
                                           "-Suffix", "sample", "-Model", "thug")
            lines = screen_text(output).decode().splitlines()
            missing = [line for line in lines if "woundmap.pak" in line]
            shown = re.fullmatch(r"s_FindResourceArchive: 'woundmap\.pak' not found in the "
                                 r"current folder or in '(.*)': put woundmap\.pak beside "
                                 r"woundmap\.exe or in the skin's folder", missing[0])
            self.assertIsNotNone(shown, missing)
            self.assertRegex(shown.group(1), r"^[A-Z]:\\")
            self.assertTrue(shown.group(1).endswith(f"\\{folder}\\{self.top}"), shown.group(1))
            self.assertNotIn("/", shown.group(1))
            self.assertEqual(len(missing), 1, "said once")
            self.assertEqual(status, 1)


if __name__ == "__main__":
    wine_run.main()
