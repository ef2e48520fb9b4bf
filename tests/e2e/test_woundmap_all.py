"""woundmap -All: every skin of the folder in one run, in name order, each
run as -Suffix would run it: the files written, the lines, the status."""

import os
import subprocess

import harness
from skin_files import SIZES, Tga, archive, base_file, expected_output, read_pak
from test_woundmap import OLD, PARSE_FAILED, WORK_FAILED, prompt, screen_lines, wrote

PARTS = list(SIZES)


def outputs(suffix, parts=PARTS):
    return [f"{p}{suffix}p{level}.tga" for p in parts for level in (1, 2)]


class AllSkinsTest(harness.ScratchTestCase):
    """Three skins: "blue" with capitals in its names, "green" without its
    legs, "red" with an output left by an earlier run."""

    def setUp(self):
        super().setUp()
        self.write("woundmap.pak", archive())
        self.bases = {"blue": "Head_Blue.TGA", "green": "head_green.tga", "red": "head_red.tga"}
        self.write("Head_Blue.TGA", base_file("head_"))
        self.write("BODY_BLUE.tga", base_file("body_"))
        self.write("legs_Blue.tga", base_file("legs_"))
        for prefix in ("head_", "body_"):
            self.write(f"{prefix}green.tga", base_file(prefix))
        for prefix in PARTS:
            self.write(f"{prefix}red.tga", base_file(prefix))
        self.write("head_redp1.tga", OLD)

    def woundmap(self, *args):
        status, out = self.run_tool("woundmap", "-Model", "thug", *args)
        return status, screen_lines(out)

    def assert_damaged(self, names):
        pak = self.read("woundmap.pak")
        members = {n.rstrip(b"\0").decode(): pak[o:o + s] for n, o, s in read_pak(pak)[2]}
        base_files = {n.lower(): n for n in os.listdir(self.dir)}
        for name in names:
            with self.subTest(file=name):
                prefix, suffix, level = name[:5], name[5:-6], name[-5]
                base = Tga(self.read(base_files[f"{prefix}{suffix}.tga"]))
                template = Tga(members[f"models/actors/thug/{prefix}p{level}.tga"])
                self.assertEqual(self.read(name), expected_output(base, template))

    def test_every_skin_in_name_order(self):
        status, lines = self.woundmap("-All")
        self.assertEqual(lines,
                         ["Skin 'blue'"] + wrote(*outputs("blue"))
                         + ["Skin 'green'"] + wrote(*outputs("green", PARTS[:2]))
                         + ["s_LoadFileChunk: 'legs_green.tga' no found!"]
                         + ["Skin 'red'", prompt("head_redp1.tga").decode() + " No"]
                         + wrote(*outputs("red")[1:]))
        self.assertEqual(status, WORK_FAILED, "the worst of the skins' statuses")
        self.assert_damaged(outputs("blue") + outputs("green", PARTS[:2]) + outputs("red")[1:])
        self.assertEqual(self.read("head_redp1.tga"), OLD)
        # The outputs of a skin are no skins of their own, nor is the folder's
        # archive: the second run finds the same three skins.
        status, lines = self.woundmap("-A", "-Replace")
        self.assertEqual([line for line in lines if line.startswith("Skin")],
                         ["Skin 'blue'", "Skin 'green'", "Skin 'red'"])
        self.assertEqual(status, WORK_FAILED)
        self.assertFalse([n for n in os.listdir(self.dir) if "p1p" in n or "p2p" in n])

    def test_whole_skins_end_with_0(self):
        os.remove(self.path("head_green.tga"))
        os.remove(self.path("body_green.tga"))
        status, lines = self.woundmap("-All", "-Replace")
        self.assertEqual(lines, ["Skin 'blue'"] + wrote(*outputs("blue"))
                         + ["Skin 'red'"] + wrote(*outputs("red")))
        self.assertEqual(status, 0)

    def test_a_picture_for_each_skin(self):
        status, lines = self.woundmap("-All", "-Preview", "-Replace")
        self.assertEqual(lines,
                         ["Skin 'blue'"] + wrote(*outputs("blue"), "blue_preview.png")
                         + ["Skin 'green'"] + wrote(*outputs("green", PARTS[:2]))
                         + ["s_LoadFileChunk: 'legs_green.tga' no found!"]
                         + wrote("green_preview.png")
                         + ["Skin 'red'"] + wrote(*outputs("red"), "red_preview.png"))
        self.assertEqual(status, WORK_FAILED)
        for suffix in ("blue", "green", "red"):
            self.assertTrue(self.read(f"{suffix}_preview.png").startswith(b"\x89PNG\r\n\x1a\n"))

    def test_quiet_leaves_only_problems_and_questions(self):
        status, lines = self.woundmap("-All", "-Preview", "-Quiet")
        self.assertEqual(lines, ["s_LoadFileChunk: 'legs_green.tga' no found!",
                                 prompt("head_redp1.tga").decode() + " No"])
        self.assertEqual(status, WORK_FAILED)
        for suffix in ("blue", "green", "red"):
            self.assertTrue(os.path.exists(self.path(f"{suffix}_preview.png")), suffix)

    def test_always_holds_for_the_skins_after(self):
        self.write("head_bluep2.tga", OLD)
        done = subprocess.run([harness.program("woundmap"), "-All", "-Model", "thug"],
                              cwd=self.dir, input=b"a", stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=60)
        asked = [line for line in screen_lines(done.stdout) if "already exists" in line]
        self.assertEqual(asked, [prompt("head_bluep2.tga").decode() + " Always"])
        self.assertEqual(done.returncode, WORK_FAILED)
        self.assert_damaged(["head_bluep2.tga", "head_redp1.tga"])

    def test_command_line_errors_touch_no_file(self):
        before = sorted(os.listdir(self.dir))
        for args, line in (
                (["-All", "-Suffix", "red"], "-All and -Suffix cannot be given together"),
                (["-Suffix", "red", "-All"], "-All and -Suffix cannot be given together"),
                (["-All", "-Suffix", " "], "-All and -Suffix cannot be given together")):
            with self.subTest(args=args):
                status, lines = self.woundmap(*args)
                self.assertEqual((status, lines), (PARSE_FAILED, [line]))
        status, out = self.run_tool("woundmap", "-All")
        self.assertEqual((status, screen_lines(out)), (PARSE_FAILED, ["Model unspecified"]))
        self.assertEqual(sorted(os.listdir(self.dir)), before)


class SameAsSuffixTest(harness.ScratchTestCase):

    def test_names_differing_in_case_are_one_skin_run_as_suffix_runs_it(self):
        # The exact lower-case head wins over its capitalised twin; the two
        # bodies, neither of them exact, leave the body out.
        files = {"woundmap.pak": archive(), "head_red.tga": base_file("head_"),
                 "Head_Red.TGA": base_file("head_", (2, 2)), "BODY_RED.tga": base_file("body_"),
                 "Body_Red.tga": base_file("body_"), "legs_red.tga": base_file("legs_")}
        runs = {}
        for args in (["-All"], ["-Suffix", "red"]):
            os.makedirs(self.path(args[0]))
            for name, data in files.items():
                self.write(os.path.join(args[0], name), data)
            done = subprocess.run([harness.program("woundmap"), *args, "-Model", "thug",
                                   "-Preview"], cwd=self.path(args[0]), stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
            made = {n: self.read(os.path.join(args[0], n))
                    for n in os.listdir(self.path(args[0])) if n not in files}
            runs[args[0]] = (done.returncode, screen_lines(done.stdout), made)
        status, lines, made = runs["-All"]
        self.assertEqual(lines[0], "Skin 'red'")
        self.assertEqual((status, lines[1:], made), runs["-Suffix"])
        self.assertEqual(sorted(made),
                         sorted(outputs("red", ["head_", "legs_"]) + ["red_preview.png"]))
        self.assertEqual(status, WORK_FAILED)


class NoSkinTest(harness.ScratchTestCase):

    def test_a_folder_without_skins(self):
        self.write("woundmap.pak", archive())
        self.write("head_.tga", base_file("head_"))
        os.mkdir(self.path("body_red.tga"))  # a folder is no image
        status, out = self.run_tool("woundmap", "-All", "-Model", "thug")
        self.assertEqual(screen_lines(out), ["No skin found in the current folder"])
        self.assertEqual(status, WORK_FAILED)
        self.assertEqual(sorted(os.listdir(self.dir)), ["body_red.tga", "head_.tga", "woundmap.pak"])


if __name__ == "__main__":
    harness.main()
