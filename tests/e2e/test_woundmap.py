"""woundmap from end to end in a scratch folder, with no standard input
unless a test types into it: the files it writes (checked byte for byte
against the blend of blend_oracle), its messages and its exit status."""

import os
import shutil
import stat
import struct
import subprocess

import harness
from skin_files import (SIZES, Tga, archive, base_file, expected_output, make_pak, plain_copy,
                        read_pak, template_file, tga_header)

OUTPUTS = [f"{p}redp{level}.tga" for p in SIZES for level in (1, 2)]
JOKE = b"A hundred bucks to whoever recognizes the layout I'm shamelessly ripping off.\n"
PARSE_FAILED = 255  # the main routine's -1
WORK_FAILED = 1
OLD = b"an old damaged skin"


def screen_lines(output):
    """The lines a user is left with: the banner dropped, and each carriage
    return letting the text after it overwrite the line from its start."""
    text = output.split(JOKE, 1)[1].decode()
    text = text.split("\n", 1)[1]  # the closing rule, empty off a terminal
    lines = []
    for raw in text.split("\n")[:-1]:
        cells = []
        for piece in raw.split("\r"):
            cells[:len(piece)] = list(piece)
        lines.append("".join(cells).rstrip(" "))
    return lines


def wrote(*names):
    return [f"Wrote '{name}'" for name in names]


def prompt(name):
    return f'"{name}" already exists, replace? [Yes/No/Always]'.encode()


class SkinTestCase(harness.ScratchTestCase):
    """A scratch folder holding the small skin "red" and its archive."""

    def setUp(self):
        super().setUp()
        self.write_skin()

    def write_skin(self, **archive_options):
        for prefix in SIZES:
            self.write(f"{prefix}red.tga", base_file(prefix))
        self.write("woundmap.pak", archive(**archive_options))

    def woundmap(self, *args, keys=None):
        """Runs woundmap; `keys` are typed into a pipe on standard input,
        which woundmap reads one key per byte. Returns (status, output)."""
        if keys is None:
            return self.run_tool("woundmap", *args, timeout=60)
        result = subprocess.run([harness.program("woundmap"), *args], cwd=self.dir, input=keys,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        return result.returncode, result.stdout

    def expected(self, output, base=None, member=None, model="thug"):
        """The damaged file for an output name, from the files in the folder."""
        prefix, level = output[:5], output[-5]
        pak = self.read("woundmap.pak")
        wanted = (member or f"models/actors/{model}/{prefix}p{level}.tga").encode()
        for name, offset, size in read_pak(pak)[2]:
            if name.rstrip(b"\0") == wanted:
                return expected_output(Tga(self.read(base or f"{prefix}red.tga")),
                                       Tga(pak[offset:offset + size]))
        raise AssertionError(f"{wanted} is not in the archive")

    def assert_damaged(self, names):
        for name in names:
            with self.subTest(file=name):
                self.assertEqual(self.read(name), self.expected(name))

    def clear_outputs(self):
        for name in os.listdir(self.dir):
            if name in OUTPUTS:
                os.remove(self.path(name))


class WoundmapTest(SkinTestCase):

    def test_writes_the_six_damaged_skins_in_order(self):
        status, out = self.woundmap("-Suffix", "red", "-Model", "thug")
        self.assertEqual(screen_lines(out), wrote(*OUTPUTS))
        self.assertEqual(status, 0)
        self.assert_damaged(OUTPUTS)
        self.assertEqual(sorted(os.listdir(self.dir)),
                         sorted(OUTPUTS + ["woundmap.pak", "head_red.tga", "body_red.tga",
                                           "legs_red.tga"]))

    def test_shipped_archive_damages_the_sample_skin(self):
        shutil.copy(harness.program("woundmap.pak"), self.dir)
        for prefix in SIZES:
            shutil.copy(os.path.join(harness.BIN_DIR, "..", "data", f"{prefix}sample.tga"),
                        self.dir)
        status, out = self.woundmap("-Suffix", "sample", "-Model", "runt")
        names = [f"{p}samplep{level}.tga" for p in SIZES for level in (1, 2)]
        self.assertEqual(screen_lines(out), wrote(*names))
        self.assertEqual(status, 0)
        for name in names:
            with self.subTest(file=name):
                base = name[:5] + "sample.tga"
                expected = self.expected(name, base=base, model="runt")
                self.assertEqual(self.read(name), expected)
                self.assertNotEqual(expected, plain_copy(Tga(self.read(base))),
                                    "the template damages the sample")

    def test_missing_inputs_skip_their_part_or_level(self):
        cases = [
            ("body image", lambda: os.remove(self.path("body_red.tga")),
             wrote("head_redp1.tga", "head_redp2.tga")
             + ["s_LoadFileChunk: 'body_red.tga' no found!"]
             + wrote("legs_redp1.tga", "legs_redp2.tga")),
            ("body image, named twice in different cases",
             lambda: (os.rename(self.path("body_red.tga"), self.path("BODY_red.tga")),
                      self.write("Body_Red.TGA", base_file("body_"))),
             wrote("head_redp1.tga", "head_redp2.tga")
             + ["s_LoadFileChunk: 'BODY_red.tga' and 'Body_Red.TGA' differ only in letter case: "
                "none of them is used"]
             + wrote("legs_redp1.tga", "legs_redp2.tga")),
            ("template", lambda: self.write_skin(skip=("models/actors/thug/legs_p1.tga",)),
             wrote("head_redp1.tga", "head_redp2.tga", "body_redp1.tga", "body_redp2.tga")
             + ["s_LoadFileChunk: unable to find 'models/actors/thug/legs_p1.tga'"]
             + wrote("legs_redp2.tga")),
        ]
        for what, spoil, lines in cases:
            with self.subTest(missing=what):
                self.clear_outputs()
                self.write_skin()
                spoil()
                status, out = self.woundmap("-Suffix", "red", "-Model", "thug")
                self.assertEqual(screen_lines(out), lines)
                self.assertEqual(status, WORK_FAILED, "an output was not made")
                written = [n for n in OUTPUTS if f"Wrote '{n}'" in lines]
                self.assertEqual(sorted(set(os.listdir(self.dir)) & set(OUTPUTS)), sorted(written))
                if written:
                    self.assert_damaged(written)

    def test_template_of_another_size_writes_the_base_undamaged(self):
        self.write_skin(sizes={"models/actors/thug/head_p2.tga": (5, 3)})
        status, out = self.woundmap("-Suffix", "red", "-Model", "thug")
        self.assertEqual(screen_lines(out)[:3], [
            "Wrote 'head_redp1.tga'",
            "Template 'models/actors/thug/head_p2.tga' is 5x3 but 'head_red.tga' is 4x3: "
            "written without damage (use -Fit to scale it)",
            "Wrote 'head_redp2.tga'"])
        self.assertEqual(status, 0)
        self.assertEqual(self.read("head_redp2.tga"), plain_copy(Tga(self.read("head_red.tga"))))

    def test_capitals_in_arguments_and_file_names(self):
        os.rename(self.path("head_red.tga"), self.path("Head_Red.TGA"))
        os.rename(self.path("woundmap.pak"), self.path("WoundMap.PAK"))
        status, out = self.woundmap("-SUFFIX", " Red ", "-model", "THUG")
        self.assertEqual(screen_lines(out), wrote(*OUTPUTS))
        self.assertEqual(status, 0)
        os.rename(self.path("Head_Red.TGA"), self.path("head_red.tga"))
        os.rename(self.path("WoundMap.PAK"), self.path("woundmap.pak"))
        self.assert_damaged(OUTPUTS)

    def test_output_to_a_closed_pipe_does_not_stop_the_work(self):
        # As in "woundmap ... | head -1": the reader is gone before the end.
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            result = subprocess.run([harness.program("woundmap"), "-Suffix", "red", "-Model",
                                     "thug"], cwd=self.dir, stdin=subprocess.DEVNULL,
                                    stdout=write_end, stderr=write_end, timeout=60)
        finally:
            os.close(write_end)
        self.assertEqual(result.returncode, 0)
        self.assert_damaged(OUTPUTS)

    def test_missing_options_end_with_255_before_any_file_is_touched(self):
        cases = [
            (["-Replace"], "Suffix unspecified"),
            (["-Suffix", "   ", "-Model", "thug"], "Suffix unspecified"),
            (["-Model", "thug"], "Suffix unspecified"),
            (["-Suffix", "red"], "Model unspecified"),
            # A folder separator would reach outside the current folder.
            (["-Suffix", "/../../x", "-Model", "thug"], "-Suffix, value unknown/invalid"),
            (["-Suffix", "red", "-Model", "..\\thug"], "-Model, value unknown/invalid"),
        ]
        before = sorted(os.listdir(self.dir))
        for args, message in cases:
            with self.subTest(args=args):
                status, out = self.woundmap(*args)
                self.assertEqual(screen_lines(out), [message])
                self.assertEqual(status, PARSE_FAILED)
                self.assertEqual(sorted(os.listdir(self.dir)), before)


def members_of(model="thug", **replaced):
    """The skin's archive members, with some replaced: {level key: (data,
    claimed size or None)}, keys like "head_p1"."""
    members = []
    for prefix in SIZES:
        for level in (1, 2):
            key = f"{prefix}p{level}"
            data = template_file(model, prefix, level)
            members.append((f"models/actors/{model}/{key}.tga",) + replaced.get(key, (data, None)))
    return members


def pak_claiming(members):
    """An archive whose directory may claim more bytes for a member than the
    file holds: members are (name, data, claimed size or None)."""
    pak = bytearray(make_pak([(name, data) for name, data, _ in members]))
    directory = struct.unpack_from("<I", pak, 4)[0]
    for i, (_, _, claimed) in enumerate(members):
        if claimed is not None:
            struct.pack_into("<I", pak, directory + i * 64 + 60, claimed)
    return bytes(pak)


def run_length_grey(width, height):
    """A grey run-length image of runs of 128 pixels: small for its size."""
    pixels = width * height
    return tga_header(width, height, 8, image_type=11) + b"\xff\x80" * -(-pixels // 128)


HUGE_MEMBER = tga_header(16000, 16000, 32) + bytes(64)  # 1 GiB of pixels promised


class UnusableInputTest(SkinTestCase):
    """Inputs that cannot be used are each named on one line with the reason;
    the rest of the run is made, and the exit status is 1."""

    def run_limited(self, *, address_space_mib=None, as_other_user=False):
        """Runs woundmap on the skin, with an address-space limit, or as a
        user other than root (whom no permission bits stop)."""
        command = [harness.program("woundmap"), "-Suffix", "red", "-Model", "thug"]
        # A sanitized program reserves terabytes of shadow memory at start-up,
        # so it cannot run under an address-space limit at all; there the
        # sanitizer's own allocator checks stand in for the limit.
        if address_space_mib and not os.environ.get("SKINTOOLS_SANITIZED"):
            command = ["bash", "-c", f'ulimit -v {address_space_mib * 1024} && exec "$0" "$@"',
                       *command]
        if as_other_user and os.geteuid() == 0:
            os.chmod(self.dir, 0o777)
            command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", *command]
        result = subprocess.run(command, cwd=self.dir, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        return result.returncode, result.stdout

    def test_each_unusable_input_is_named_and_the_run_ends_with_1(self):
        head = wrote("head_redp1.tga", "head_redp2.tga")
        body = wrote("body_redp1.tga", "body_redp2.tga")
        legs = wrote("legs_redp1.tga", "legs_redp2.tga")
        unreadable = "s_LoadFileChunk: cannot read '{}': Permission denied"
        cases = [
            # what, how the skin is spoilt, run options, the lines after the banner
            ("a base shorter than a TGA header",
             lambda: self.write("head_red.tga", base_file("head_")[:14]), {},
             ["s_DecodeTGA: 'head_red.tga': Header truncated"] + body + legs),
            ("a base whose pixel data ends early",
             lambda: self.write("body_red.tga", base_file("body_")[:-1]), {},
             head + ["s_DecodeTGA: 'body_red.tga': Image data truncated"] + legs),
            ("a base found in another letter case, with a bad header",
             lambda: (os.remove(self.path("legs_red.tga")),
                      self.write("Legs_Red.TGA", b"\0\x02" + base_file("legs_")[2:])), {},
             head + body + ["s_DecodeTGA: 'Legs_Red.TGA': Unsupported ColorMapType"]),
            ("a template of width 0",
             lambda: self.write("woundmap.pak", pak_claiming(members_of(
                 body_p2=(tga_header(0, 5, 32) + bytes(8), None)))), {},
             head + wrote("body_redp1.tga")
             + ["s_DecodeTGA: 'models/actors/thug/body_p2.tga': Image is empty (width or "
                "height 0)"] + legs),
            ("a run-length base wider than 16384 pixels",
             lambda: self.write("head_red.tga", run_length_grey(16385, 2)), {},
             ["s_DecodeTGA: 'head_red.tga': Image too large (more than 16384 pixels wide or "
              "high)"] + body + legs),
            ("a member claiming 2 GiB that the archive does not hold",
             lambda: self.write("woundmap.pak", pak_claiming(members_of(
                 head_p1=(HUGE_MEMBER, 0x7F000000)))), {"address_space_mib": 512},
             ["s_DecodeTGA: 'models/actors/thug/head_p1.tga': Image data truncated"]
             + wrote("head_redp2.tga") + body + legs),
            ("a base shorter than 12 bytes, found in another letter case",
             lambda: (os.remove(self.path("legs_red.tga")), self.write("Legs_Red.TGA", b"tiny")),
             {}, head + body + ["s_LoadFileChunk: 'Legs_Red.TGA': File is empty!"]),
            ("an archive shorter than its header",
             lambda: self.write("woundmap.pak", b"PACK"), {},
             ["s_LoadFileChunk: 'woundmap.pak': PAK is NULL!"] * 6),
            ("an archive with another signature",
             lambda: self.write("woundmap.pak", b"KCAP" + archive()[4:]), {},
             ["s_LoadFileChunk: 'woundmap.pak': PAK invalid signature!"] * 6),
            ("an archive whose directory length is no multiple of 64",
             lambda: self.write("woundmap.pak", b"PACK" + struct.pack("<II", 12, 100)), {},
             ["s_LoadFileChunk: 'woundmap.pak': file dictionary is empty or corrupted!"] * 6),
            ("an archive whose directory lies past its end",
             lambda: self.write("woundmap.pak", b"PACK" + struct.pack("<II", 12, 64)), {},
             ["s_LoadFileChunk: 'woundmap.pak': file dictionary mislocated!"] * 6),
            ("an unreadable base",
             lambda: os.chmod(self.path("body_red.tga"), 0), {"as_other_user": True},
             head + [unreadable.format("body_red.tga")] + legs),
            ("an unreadable archive",
             lambda: os.chmod(self.path("woundmap.pak"), 0), {"as_other_user": True},
             [unreadable.format("woundmap.pak")] * 6),
        ]
        for what, spoil, options, lines in cases:
            with self.subTest(case=what):
                for name in os.listdir(self.dir):
                    os.remove(self.path(name))
                self.write_skin()
                spoil()
                status, out = self.run_limited(**options)
                self.assertEqual(screen_lines(out), lines)
                self.assertEqual(status, WORK_FAILED)
                written = [n for n in OUTPUTS if f"Wrote '{n}'" in lines]
                self.assertEqual(sorted(set(os.listdir(self.dir)) & set(OUTPUTS)), sorted(written))
                self.assert_damaged(written)

    def test_the_size_limit_admits_16384(self):
        # The limit refuses what is over it, not what reaches it.
        self.write("woundmap.pak", pak_claiming([
            ("models/actors/thug/head_p1.tga", run_length_grey(16384, 1), None)]))
        for prefix in SIZES:
            os.remove(self.path(f"{prefix}red.tga"))
        self.write("head_red.tga", run_length_grey(16384, 1))
        status, out = self.woundmap("-Suffix", "red", "-Model", "thug")
        self.assertIn("Wrote 'head_redp1.tga'", screen_lines(out))
        self.assertEqual(len(self.read("head_redp1.tga")), 18 + 3 * 16384)


class QuietTest(SkinTestCase):

    def test_only_problems_and_questions_are_printed(self):
        self.write("head_redp1.tga", OLD)
        os.remove(self.path("body_red.tga"))
        status, out = self.woundmap("-Suffix", "red", "-Model", "thug", "-Quiet", keys=b"n")
        self.assertEqual(screen_lines(out), [prompt("head_redp1.tga").decode() + " No",
                                             "s_LoadFileChunk: 'body_red.tga' no found!"])
        self.assertEqual(status, WORK_FAILED)
        self.assertEqual(self.read("head_redp1.tga"), OLD)
        self.assert_damaged(["head_redp2.tga", "legs_redp1.tga", "legs_redp2.tga"])


class ReplaceTest(SkinTestCase):
    """Existing output files: the question, its answers, and -Replace."""

    EXISTING = ["head_redp1.tga", "body_redp2.tga"]

    def test_answers(self):
        cases = [
            # keys typed, extra arguments, the answer shown for each file asked
            # about, files left as they were
            ("closed input is No", None, [], ["No", "No"], self.EXISTING),
            ("input that ends before the second answer", b"y", [], ["Yes", "No"],
             self.EXISTING[1:]),
            ("No", b"nN", [], ["No", "No"], self.EXISTING),
            ("Yes", b"yY", [], ["Yes", "Yes"], []),
            ("Always at the first question", b"a", [], ["Always"], []),
            ("keys that answer nothing", b"x\x1b[B?yn", [], ["Yes", "No"], ["body_redp2.tga"]),
            ("-Replace", None, ["-Replace"], [], []),
        ]
        for what, keys, extra, answers, unchanged in cases:
            with self.subTest(case=what):
                self.clear_outputs()
                for name in self.EXISTING:
                    self.write(name, OLD)
                status, out = self.woundmap("-Suffix", "red", "-Model", "thug", *extra,
                                            keys=keys)
                self.assertEqual(status, 0)
                # Off a terminal each answered question stays on its line,
                # with the answer after it, so that a log shows what was kept.
                answered = dict(zip(self.EXISTING, answers))
                expected = []
                for name in OUTPUTS:
                    if name in answered:
                        expected.append(prompt(name).decode() + " " + answered[name])
                    if name not in unchanged:
                        expected += wrote(name)
                self.assertEqual(screen_lines(out), expected)
                replaced = [n for n in OUTPUTS if n not in unchanged]
                for name in unchanged:
                    self.assertEqual(self.read(name), OLD, name)
                self.assert_damaged(replaced)

    def test_read_only_output_is_never_replaced(self):
        self.write("body_redp2.tga", OLD)
        os.chmod(self.path("body_redp2.tga"), stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        for extra, keys in (([], b"yyy"), (["-Replace"], None)):
            with self.subTest(args=extra):
                status, out = self.woundmap("-Suffix", "red", "-Model", "thug", *extra, keys=keys)
                self.assertIn('"body_redp2.tga" is read-only, left unchanged', screen_lines(out))
                self.assertNotIn(prompt("body_redp2.tga"), out)
                self.assertEqual(self.read("body_redp2.tga"), OLD)
                self.assertEqual(status, 0)


class WriteFailureTest(SkinTestCase):

    def test_file_size_limit_fails_that_file_and_the_run_goes_on(self):
        # A limit of one block: the big body images cannot be written, the others can.
        big = (40, 20)
        self.write("body_red.tga", base_file("body_", big))
        self.write("woundmap.pak", archive(sizes={
            "models/actors/thug/body_p1.tga": big, "models/actors/thug/body_p2.tga": big}))
        result = subprocess.run(
            ["bash", "-c", 'ulimit -f 1 && exec "$0" "$@"', harness.program("woundmap"),
             "-Suffix", "red", "-Model", "thug"],
            cwd=self.dir, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT, timeout=60)
        self.assertEqual(screen_lines(result.stdout),
                         wrote("head_redp1.tga", "head_redp2.tga")
                         + ["Cannot write 'body_redp1.tga': File too large",
                            "Cannot write 'body_redp2.tga': File too large"]
                         + wrote("legs_redp1.tga", "legs_redp2.tga"))
        self.assertEqual(result.returncode, WORK_FAILED)
        self.assertFalse(os.path.exists(self.path("body_redp1.tga")), "no partial file is left")
        self.assert_damaged(["head_redp1.tga", "legs_redp2.tga"])

    def test_output_name_taken_by_a_folder(self):
        os.mkdir(self.path("legs_redp1.tga"))
        status, out = self.woundmap("-Suffix", "red", "-Model", "thug", "-Replace")
        self.assertEqual(screen_lines(out),
                         wrote("head_redp1.tga", "head_redp2.tga", "body_redp1.tga",
                               "body_redp2.tga")
                         + ["Cannot write 'legs_redp1.tga': Is a directory"]
                         + wrote("legs_redp2.tga"))
        self.assertEqual(status, WORK_FAILED)
        self.assertTrue(os.path.isdir(self.path("legs_redp1.tga")))


if __name__ == "__main__":
    harness.main()
