"""woundmap -Preview: the picture of a skin, read with Pillow and compared
with the outputs and base images it shows (read with Pillow too), reduced
and laid out here as the README says; and the picture's replace rules, off
a terminal and on one.

Runs with Debian's python3, which has Pillow (python3-pil)."""

import os
import stat
import subprocess

import optional_tools

optional_tools.require_pillow()
from PIL import Image  # noqa: E402  (after the check that it is there)

import harness
from skin_files import SIZES, archive, base_file
from test_woundmap import OLD, WORK_FAILED, prompt, screen_lines, wrote
from test_woundmap_pty import PtyWoundmap, after_banner, render

PARTS = list(SIZES)
GAP = 4
MAX_WIDTH = 1536
GREY = (128, 128, 128)
PICTURE = "red_preview.png"
OUTPUTS = [f"{p}redp{level}.tga" for p in PARTS for level in (1, 2)]


def cell_files(suffix):
    return [[f"{p}{suffix}.tga", f"{p}{suffix}p1.tga", f"{p}{suffix}p2.tga"] for p in PARTS]


def reduced(image, factor):
    """Each factor x factor block (cut short at the far edges) as the
    rounded mean of its red, green and blue."""
    if factor == 1:
        return image
    width, height = image.size
    source = image.load()
    out = Image.new("RGB", (-(-width // factor), -(-height // factor)))
    pixels = out.load()
    for y in range(out.height):
        for x in range(out.width):
            block = [source[i, j] for j in range(y * factor, min(height, y * factor + factor))
                     for i in range(x * factor, min(width, x * factor + factor))]
            n = len(block)
            pixels[x, y] = tuple((sum(p[c] for p in block) + n // 2) // n for c in range(3))
    return out


def lengths(cells, factor, axis):
    """Widths of the columns (axis 0) or heights of the rows (axis 1); one
    with no image takes the largest."""
    lines = zip(*cells) if axis == 0 else cells
    sizes = [max((-(-c.size[axis] // factor) for c in line if c), default=0) for line in lines]
    return [s or max(sizes) for s in sizes]


def expected_sheet(folder, suffix):
    """The picture the README describes, from the files in the folder."""
    cells = [[Image.open(os.path.join(folder, n)).convert("RGB")
              if os.path.exists(os.path.join(folder, n)) else None for n in row]
             for row in cell_files(suffix)]
    factor = 1
    while GAP + sum(w + GAP for w in lengths(cells, factor, 0)) > MAX_WIDTH:
        factor += 1
    widths, heights = lengths(cells, factor, 0), lengths(cells, factor, 1)
    sheet = Image.new("RGB", (GAP + sum(w + GAP for w in widths),
                              GAP + sum(h + GAP for h in heights)), GREY)
    y = GAP
    for row, height in zip(cells, heights):
        x = GAP
        for cell, width in zip(row, widths):
            if cell:
                sheet.paste(reduced(cell, factor), (x, y))
            x += width + GAP
        y += height + GAP
    return sheet, factor


class PreviewTestCase(harness.ScratchTestCase):

    def write_skin(self, sizes=None, skip=()):
        for prefix in PARTS:
            self.write(f"{prefix}red.tga", base_file(prefix, (sizes or {}).get(prefix)))
        templates = {f"models/actors/thug/{p}p{level}.tga": sizes[p]
                     for p in PARTS for level in (1, 2)} if sizes else None
        self.write("woundmap.pak", archive(sizes=templates, skip=skip))

    def woundmap(self, *args, keys=None):
        result = subprocess.run([harness.program("woundmap"), "-Suffix", "red", "-Model", "thug",
                                 *args], cwd=self.dir, input=keys,
                                stdin=None if keys is not None else subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        return result.returncode, screen_lines(result.stdout)

    def assert_picture(self, expected_factor):
        expected, factor = expected_sheet(self.dir, "red")
        self.assertEqual(factor, expected_factor)
        with Image.open(self.path(PICTURE)) as picture:
            self.assertEqual(picture.format, "PNG")
            self.assertEqual(picture.mode, "RGB")
            self.assertEqual(picture.size, expected.size)
            self.assertTrue(picture.tobytes() == expected.tobytes(),
                            "the picture differs from its cells")
        return expected


class PreviewPictureTest(PreviewTestCase):

    def test_cells_are_the_images_as_they_are(self):
        self.write_skin()
        status, lines = self.woundmap("-Preview")
        self.assertEqual(lines, wrote(*OUTPUTS, PICTURE))
        self.assertEqual(status, 0)
        sheet = self.assert_picture(expected_factor=1)
        self.assertEqual(sheet.size, (GAP + 3 * (6 + GAP), 3 + 5 + 2 + 4 * GAP))

    def test_cells_are_reduced_by_a_whole_factor_when_the_sheet_is_too_wide(self):
        # Columns of 701 pixels: 3 x 701 + 16 is too wide, by 2 it fits;
        # odd sizes leave blocks cut short at the right and bottom edges.
        self.write_skin(sizes={"head_": (701, 3), "body_": (520, 5), "legs_": (531, 2)})
        status, lines = self.woundmap("-P")
        self.assertEqual(lines, wrote(*OUTPUTS, PICTURE))
        self.assertEqual(status, 0)
        sheet = self.assert_picture(expected_factor=2)
        self.assertEqual(sheet.width, GAP + 3 * (351 + GAP))

    def test_a_part_shows_what_it_has(self):
        self.write_skin(skip=("models/actors/thug/head_p2.tga",))
        os.remove(self.path("body_red.tga"))
        status, lines = self.woundmap("-Preview")
        self.assertEqual(lines, wrote("head_redp1.tga")
                         + ["s_LoadFileChunk: unable to find 'models/actors/thug/head_p2.tga'",
                            "s_LoadFileChunk: 'body_red.tga' no found!"]
                         + wrote("legs_redp1.tga", "legs_redp2.tga", PICTURE))
        self.assertEqual(status, WORK_FAILED)
        sheet = self.assert_picture(expected_factor=1)
        # The body's row is there, empty: as high as the highest row.
        self.assertEqual(sheet.height, 3 + 3 + 2 + 4 * GAP)

    def test_nothing_to_show_makes_no_picture(self):
        self.write_skin()
        for prefix in PARTS:
            os.remove(self.path(f"{prefix}red.tga"))
        status, lines = self.woundmap("-Preview")
        self.assertEqual(lines, [f"s_LoadFileChunk: '{p}red.tga' no found!" for p in PARTS])
        self.assertEqual(status, WORK_FAILED)
        self.assertFalse(os.path.exists(self.path(PICTURE)))

    def test_without_the_option_no_picture(self):
        self.write_skin()
        status, lines = self.woundmap()
        self.assertEqual((status, lines), (0, wrote(*OUTPUTS)))
        self.assertFalse(os.path.exists(self.path(PICTURE)))


class PreviewReplaceTest(PreviewTestCase):
    """The picture is replaced as the outputs are."""

    def setUp(self):
        super().setUp()
        self.write_skin()

    def test_answers_off_a_terminal(self):
        question = prompt(PICTURE).decode()
        cases = [
            # keys typed (None: input closed), extra arguments, old outputs,
            # the lines, whether the picture is new
            ("closed input is No", None, [], [], wrote(*OUTPUTS) + [question + " No"], False),
            ("No", b"n", [], [], wrote(*OUTPUTS) + [question + " No"], False),
            ("Yes", b"y", [], [], wrote(*OUTPUTS) + [question + " Yes", f"Wrote '{PICTURE}'"],
             True),
            ("-Replace", None, ["-Replace"], [], wrote(*OUTPUTS, PICTURE), True),
            ("Always for an output holds for the picture", b"a", [], ["body_redp2.tga"],
             wrote(*OUTPUTS[:3]) + [prompt("body_redp2.tga").decode() + " Always"]
             + wrote(*OUTPUTS[3:], PICTURE), True),
        ]
        for what, keys, extra, old_outputs, expected_lines, replaced in cases:
            with self.subTest(case=what):
                for name in OUTPUTS:
                    if os.path.exists(self.path(name)):
                        os.remove(self.path(name))
                for name in old_outputs + [PICTURE]:
                    self.write(name, OLD)
                status, lines = self.woundmap("-Preview", *extra, keys=keys)
                self.assertEqual(lines, expected_lines)
                self.assertEqual(status, 0)
                if replaced:
                    self.assert_picture(expected_factor=1)
                else:
                    self.assertEqual(self.read(PICTURE), OLD)

    def test_write_protected_picture_is_kept(self):
        self.write(PICTURE, OLD)
        os.chmod(self.path(PICTURE), stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        status, lines = self.woundmap("-Preview", "-Replace")
        self.assertEqual(lines, wrote(*OUTPUTS) + [f'"{PICTURE}" is read-only, left unchanged'])
        self.assertEqual(status, 0)
        self.assertEqual(self.read(PICTURE), OLD)

    def test_a_picture_that_cannot_be_written_is_named(self):
        os.mkdir(self.path(PICTURE))
        status, lines = self.woundmap("-Preview", "-Replace")
        self.assertEqual(lines, wrote(*OUTPUTS) + [f"Cannot write '{PICTURE}': Is a directory"])
        self.assertEqual(status, WORK_FAILED)
        self.assertEqual([n for n in os.listdir(self.dir) if n.startswith(".")], [],
                         "no temporary file is left")


    def test_a_file_size_limit_fails_the_picture_and_the_run_goes_on(self):
        # One block of 1024 bytes holds each output of 16 x 16 pixels (786
        # bytes) but not the picture of nine of them.
        self.write_skin(sizes={prefix: (16, 16) for prefix in PARTS})
        result = subprocess.run(
            ["bash", "-c", 'ulimit -f 1 && exec "$0" "$@"', harness.program("woundmap"),
             "-Suffix", "red", "-Model", "thug", "-Preview"],
            cwd=self.dir, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT, timeout=60)
        self.assertEqual(screen_lines(result.stdout),
                         wrote(*OUTPUTS) + [f"Cannot write '{PICTURE}': File too large"])
        self.assertEqual(result.returncode, WORK_FAILED)
        self.assertFalse(os.path.exists(self.path(PICTURE)))


class PreviewPromptTest(PreviewTestCase):
    """On a terminal the question about the picture is asked and answered
    like any other."""

    def setUp(self):
        super().setUp()
        self.write_skin()

    def run_on_terminal(self, key, old_outputs=()):
        for name in list(old_outputs) + [PICTURE]:
            self.write(name, OLD)
        tool = PtyWoundmap(self.dir, "-Suffix", "red", "-Model", "thug", "-Preview")
        self.addCleanup(tool.close)
        first = prompt(old_outputs[0] if old_outputs else PICTURE)
        tool.read_until(first)
        tool.settle()
        self.assertEqual(render(tool.output)[0][-1], first.decode(), "the question waits")
        tool.type(key)
        self.assertEqual(tool.finish(), 0)
        return [line for line in after_banner(render(tool.output)[0]) if line]

    def test_keys_answer_the_question_about_the_picture(self):
        for key, lines, replaced in ((b"n", wrote(*OUTPUTS), False),
                                     (b"y", wrote(*OUTPUTS, PICTURE), True)):
            with self.subTest(key=key):
                for name in OUTPUTS:
                    if os.path.exists(self.path(name)):
                        os.remove(self.path(name))
                # The answered question is wiped; the lines after it fill its row.
                self.assertEqual(self.run_on_terminal(key), lines)
                if replaced:
                    self.assert_picture(expected_factor=1)
                else:
                    self.assertEqual(self.read(PICTURE), OLD)

    def test_always_at_an_output_replaces_the_picture_unasked(self):
        lines = self.run_on_terminal(b"a", old_outputs=["head_redp1.tga"])
        self.assertEqual(lines, wrote(*OUTPUTS, PICTURE))
        self.assert_picture(expected_factor=1)


if __name__ == "__main__":
    harness.main()
