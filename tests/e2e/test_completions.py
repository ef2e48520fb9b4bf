"""The bash completion of both tools, sourced into bash and asked, as bash
asks it, for the words that may follow what has been typed, in a folder
holding skins and archives."""

import os
import shutil
import subprocess

import harness
from skin_files import make_pak

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(SOURCE_DIR, "completions", "skintools.bash")
# Asks the completion function for the command line given as arguments, the
# last one being the word under the cursor; prints one offer per line.
ASK = """source "$0"
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMPREPLY=()
"_$1"
printf '%s\\n' "${COMPREPLY[@]}"
"""


def templates(*models):
    return make_pak([(f"models/actors/{model}/{part}p1.tga", b"x" * 20)
                     for model in models for part in ("head_", "body_")])


class CompletionTest(harness.ScratchTestCase):

    def setUp(self):
        super().setUp()
        if shutil.which("bash") is None:
            self.skipTest("bash is not installed")
        for name in ("head_red.tga", "Body_Red.TGA", "legs_red.tga", "head_redp1.tga",
                     "HEAD_Blue.tga", "legs_sample.tga", "head_.tga", "face_x.tga",
                     "notes.txt", "Pak0.PAK", "data.pak"):
            self.write(name, b"")
        os.mkdir(self.path("mods"))
        self.write("mods/x.pak", b"")
        self.write("mods/y.tga", b"")

    def offers(self, *words, path=None):
        env = dict(os.environ)
        if path is not None:
            env["PATH"] = path + os.pathsep + env["PATH"]
        done = subprocess.run(["bash", "--norc", "--noprofile", "-c", ASK, SCRIPT, *words],
                              cwd=self.dir, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(done.stderr, b"")
        return sorted(line for line in done.stdout.decode().split("\n") if line)

    def test_options_and_their_short_forms_not_given_yet(self):
        every = ["-A", "-All", "-F", "-Fit", "-M", "-Model", "-P", "-Preview", "-Q", "-Quiet",
                 "-R", "-Replace", "-S", "-Suffix"]
        cases = [
            (["woundmap", ""], every),
            (["woundmap", "-q"], ["-Q", "-Quiet"]),
            (["woundmap", "-R", "-s", "red", "-"],
             ["-F", "-Fit", "-M", "-Model", "-P", "-Preview", "-Q", "-Quiet"]),
            (["woundmap", "-ALL", "-M", "thug", ""],
             ["-F", "-Fit", "-P", "-Preview", "-Q", "-Quiet", "-R", "-Replace"]),
            (["twinfold", ""], ["-L", "-List", "-Q", "-Quiet", "-S", "-Source"]),
            (["twinfold", "-list", "-"], ["-Q", "-Quiet", "-S", "-Source"]),
        ]
        for words, offered in cases:
            with self.subTest(words=words):
                self.assertEqual(self.offers(*words), offered)

    def test_suffix_offers_the_skins_in_the_folder(self):
        # Lowered as woundmap lowers them; an output (red + p1) is no skin.
        self.assertEqual(self.offers("woundmap", "-Suffix", ""), ["blue", "red", "sample"])
        self.assertEqual(self.offers("woundmap", "-model", "thug", "-S", "S"), ["sample"])

    def test_source_offers_archives_in_any_case_and_folders(self):
        self.assertEqual(self.offers("twinfold", "-Source", ""), ["Pak0.PAK", "data.pak", "mods/"])
        self.assertEqual(self.offers("twinfold", "-s", "mods/"), ["mods/x.pak"])

    def test_model_offers_the_models_of_the_archive_woundmap_would_use(self):
        program_folder = self.path("bin")
        os.mkdir(program_folder)
        # A copy: the program's folder is where the program really is.
        shutil.copy2(harness.program("woundmap"), program_folder)
        # Beside the program, found through the PATH as the shell finds it...
        with open(os.path.join(program_folder, "woundmap.pak"), "wb") as f:
            f.write(templates("thug", "runt"))
        self.assertEqual(self.offers("woundmap", "-Model", "", path=program_folder),
                         ["runt", "thug"])
        # ...unless the folder has one of its own, in any letter case.
        self.write("WoundMap.PAK", templates("Bitch", "thug"))
        self.assertEqual(self.offers("woundmap", "-S", "red", "-M", "", path=program_folder),
                         ["bitch", "thug"])
        self.assertEqual(self.offers("woundmap", "-m", "t", path=program_folder), ["thug"])


if __name__ == "__main__":
    harness.main()
