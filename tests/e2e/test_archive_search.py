"""Where woundmap finds woundmap.pak: the current folder first (an archive
there always wins), then beside the program, then in the data folder of the
installation the program belongs to. The program runs as a copy standing in
a scratch installation, so that only the archives a test puts there exist."""

import os
import shutil
import subprocess

import harness
from skin_files import SIZES, Tga, expected_output, make_pak, read_pak, template_file
from test_woundmap import OUTPUTS, SkinTestCase, screen_lines, wrote

ARGS = ["-Suffix", "red", "-Model", "thug"]


def templates(seed, model="thug"):
    """An archive with the six templates of a model, painted from a seed so
    that archives in different places tell apart in the files written."""
    return make_pak([(f"models/actors/{model}/{p}p{level}.tga", template_file(seed, p, level))
                     for p in SIZES for level in (1, 2)])


class ArchiveSearchTest(SkinTestCase):

    def setUp(self):
        super().setUp()
        os.remove(self.path("woundmap.pak"))
        self.prefix = os.path.realpath(self.path("prefix"))
        self.folders = {"here": self.dir, "beside": os.path.join(self.prefix, "bin"),
                        "installed": os.path.join(self.prefix, "share", "woundmap")}
        for folder in self.folders.values():
            os.makedirs(folder, exist_ok=True)
        self.program = os.path.join(self.folders["beside"], "woundmap")
        shutil.copy2(harness.program("woundmap"), self.program)

    def put_archive(self, place, data):
        with open(os.path.join(self.folders[place], "woundmap.pak"), "wb") as f:
            f.write(data)

    def run_program(self, command=None, env=None):
        result = subprocess.run([command or self.program, *ARGS], cwd=self.dir,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=60, env=env)
        return result.returncode, screen_lines(result.stdout)

    def assert_damaged_by(self, archive):
        members = {name.rstrip(b"\0").decode(): archive[offset:offset + size]
                   for name, offset, size in read_pak(archive)[2]}
        for output in OUTPUTS:
            with self.subTest(file=output):
                member = members[f"models/actors/thug/{output[:5]}p{output[-5]}.tga"]
                self.assertEqual(self.read(output),
                                 expected_output(Tga(self.read(output[:5] + "red.tga")),
                                                 Tga(member)))

    def test_the_first_place_holding_an_archive_wins(self):
        cases = [
            ("here", ("here", "beside", "installed")),
            ("beside", ("beside", "installed")),
            ("installed", ("installed",)),
        ]
        for winner, places in cases:
            with self.subTest(places=places):
                for place in self.folders:
                    if os.path.exists(os.path.join(self.folders[place], "woundmap.pak")):
                        os.remove(os.path.join(self.folders[place], "woundmap.pak"))
                self.clear_outputs()
                for place in places:
                    self.put_archive(place, templates(place))
                status, lines = self.run_program()
                self.assertEqual(lines, wrote(*OUTPUTS))
                self.assertEqual(status, 0)
                self.assert_damaged_by(templates(winner))

    def test_an_archive_here_wins_even_without_the_model(self):
        self.put_archive("here", templates("here", model="runt"))
        self.put_archive("installed", templates("installed"))
        status, lines = self.run_program()
        self.assertEqual(lines, [f"s_LoadFileChunk: unable to find 'models/actors/thug/{p}p{level}.tga'"
                                 for p in SIZES for level in (1, 2)])
        self.assertEqual(status, 1, "no output was made")
        self.assertEqual(set(os.listdir(self.dir)) & set(OUTPUTS), set())

    def test_a_damaged_archive_is_named_by_its_place(self):
        for place in ("beside", "installed"):
            with self.subTest(place=place):
                self.put_archive(place, b"KCAP" + templates(place)[4:])
                status, lines = self.run_program()
                where = os.path.join(self.folders[place], "woundmap.pak")
                self.assertEqual(lines, [f"s_LoadFileChunk: '{where}': PAK invalid signature!"] * 6)
                self.assertEqual(status, 1, "no output was made")
                os.remove(where)

    def test_archives_here_differing_only_in_case_are_named_not_passed_over(self):
        self.put_archive("installed", templates("installed"))
        for name in ("WoundMap.pak", "woundmap.PAK"):
            self.write(name, templates(name))
        status, lines = self.run_program()
        self.assertEqual(lines, ["s_LoadFileChunk: 'WoundMap.pak' and 'woundmap.PAK' differ only "
                                 "in letter case: none of them is used"] * 6)
        self.assertEqual(status, 1, "no output was made")
        self.assertEqual(set(os.listdir(self.dir)) & set(OUTPUTS), set())

    def test_no_archive_anywhere_names_the_place_that_goes_with_the_installation(self):
        installed = self.folders["installed"]
        beside = self.folders["beside"]
        cases = [
            ("installed", f"in '{installed}': put woundmap.pak in '{installed}'"),
            ("beside the program", f"in '{beside}': put woundmap.pak beside woundmap"),
        ]
        for layout, where in cases:
            with self.subTest(layout=layout):
                if layout != "installed":
                    os.rmdir(installed)
                status, lines = self.run_program()
                line = (f"s_FindResourceArchive: 'woundmap.pak' not found in the current folder "
                        f"or {where} or in the skin's folder")
                self.assertEqual(lines, [line], "said once")
                self.assertEqual(status, 1, "no output was made")
                self.assertEqual(set(os.listdir(self.dir)) & set(OUTPUTS), set())

    def test_the_installation_is_found_however_the_program_is_started(self):
        self.put_archive("installed", templates("installed"))
        elsewhere = self.path("elsewhere")
        os.mkdir(elsewhere)
        os.symlink(self.program, os.path.join(elsewhere, "woundmap"))
        on_path = dict(os.environ, PATH=self.folders["beside"] + os.pathsep + os.environ["PATH"])
        cases = [
            ("through a link in another folder", os.path.join(elsewhere, "woundmap"), None),
            ("by its bare name from the PATH", "woundmap", on_path),
            ("by a relative path", os.path.join("prefix", "bin", "woundmap"), None),
        ]
        for how, command, env in cases:
            with self.subTest(started=how):
                self.clear_outputs()
                status, lines = self.run_program(command, env)
                self.assertEqual(lines, wrote(*OUTPUTS))
                self.assertEqual(status, 0)
                self.assert_damaged_by(templates("installed"))


if __name__ == "__main__":
    harness.main()
