"""The data that ships beside woundmap: the resource archive's templates and
the sample skin, read with our own decoders."""

import os
import re
import subprocess
import unittest

import harness
from skin_files import PAK_HEADER, PAK_NAME, TGA_HEADER, Tga, read_pak

MODELS = ("bitch", "thug", "runt")
PARTS = {"head_": (256, 256), "body_": (512, 512), "legs_": (512, 256)}
NAMES = {f"models/actors/{m}/{p}p{level}.tga": (m, p, level)
         for m in MODELS for p in PARTS for level in (1, 2)}


def shipped(*parts):
    return os.path.join(harness.BIN_DIR, *parts)


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def hard_edges(alpha_rows):
    """Number of neighbouring pixel pairs (across or down) where one is fully
    transparent and the other opaque: soft edges leave none."""
    count = 0
    zero = [int.from_bytes(r.translate(bytes([1] + [0] * 255)), "big") for r in alpha_rows]
    full = [int.from_bytes(r.translate(bytes([0] * 255 + [1])), "big") for r in alpha_rows]
    for y, (z, f) in enumerate(zip(zero, full)):
        count += bin(z & (f << 8)).count("1") + bin(z & (f >> 8)).count("1")
        if y + 1 < len(zero):
            count += bin(z & full[y + 1]).count("1") + bin(f & zero[y + 1]).count("1")
    return count


class ShippedArchiveTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.archive = read_file(shipped("woundmap.pak"))
        cls.offset, cls.length, cls.entries = read_pak(cls.archive)
        cls.members = {}
        for field, offset, size in cls.entries:
            name = field.rstrip(b"\0").decode("ascii")
            cls.members[name] = (field, cls.archive[offset:offset + size], offset, size)

    def test_directory_lists_the_six_templates_of_each_model(self):
        self.assertEqual(self.length, 64 * len(NAMES))
        self.assertGreaterEqual(self.offset, PAK_HEADER)
        self.assertEqual(self.offset + self.length, len(self.archive))
        self.assertEqual(set(self.members), set(NAMES))
        for name, (field, _, offset, size) in self.members.items():
            with self.subTest(name=name):
                self.assertEqual(field, name.encode().ljust(PAK_NAME, b"\0"))
                self.assertGreaterEqual(offset, PAK_HEADER)
                self.assertLessEqual(offset + size, self.offset)

    def test_each_template_is_a_32_bit_tga_of_its_parts_size(self):
        for name, (_, data, _, _) in self.members.items():
            with self.subTest(name=name):
                image = Tga(data)
                self.assertEqual((image.image_type, image.depth, image.color_map_type), (2, 32, 0))
                self.assertEqual(image.descriptor & 0x0F, 8, "eight alpha bits")
                self.assertEqual(image.descriptor & 0xC0, 0, "not interleaved")
                self.assertEqual((image.width, image.height), PARTS[NAMES[name][1]])
                self.assertEqual(len(data), image.pixel_bytes)

    def test_alpha_is_coverage_with_soft_edges(self):
        for name, (_, data, _, _) in self.members.items():
            with self.subTest(name=name):
                alpha = b"".join(Tga(data).alpha_rows())
                clear, solid = alpha.count(0), alpha.count(255)
                self.assertGreater(clear, 0)
                self.assertGreater(solid, 0)
                self.assertGreater(len(alpha) - clear - solid, 0, "partial coverage")
                self.assertEqual(hard_edges(Tga(data).alpha_rows()), 0)

    def test_level_2_covers_more_than_level_1(self):
        for model in MODELS:
            for part in PARTS:
                with self.subTest(model=model, part=part):
                    cover = [sum(b"".join(Tga(self.members[
                        f"models/actors/{model}/{part}p{level}.tga"][1]).alpha_rows()))
                        for level in (1, 2)]
                    self.assertGreater(cover[1], cover[0] * 1.5)

    def test_damage_is_dark_red_or_brown(self):
        for name, (_, data, _, _) in self.members.items():
            with self.subTest(name=name):
                image = Tga(data)
                totals = [0, 0, 0]
                weight = 0
                for row in image.rows:
                    for x in range(0, len(row), 4):
                        b, g, r, a = row[x:x + 4]
                        totals[0] += r * a
                        totals[1] += g * a
                        totals[2] += b * a
                        weight += a
                red, green, blue = (t / weight for t in totals)
                self.assertLess(red, 160)
                self.assertGreater(red, 2 * green)
                self.assertGreater(red, 2 * blue)

    def test_models_have_their_own_damage(self):
        for part in PARTS:
            for level in (1, 2):
                with self.subTest(part=part, level=level):
                    pictures = {self.members[f"models/actors/{m}/{part}p{level}.tga"][1]
                                for m in MODELS}
                    self.assertEqual(len(pictures), len(MODELS))


class SampleSkinTest(unittest.TestCase):
    def test_samples_are_opaque_24_bit_skins_of_the_part_sizes(self):
        for part, size in PARTS.items():
            with self.subTest(part=part):
                data = read_file(shipped("..", "data", part + "sample.tga"))
                image = Tga(data)
                self.assertEqual((image.image_type, image.depth, image.color_map_type), (2, 24, 0))
                self.assertEqual((image.width, image.height), size)
                self.assertEqual(len(data), TGA_HEADER + 3 * size[0] * size[1])
                reds = {image.pixel(x, y)[2] for y in range(0, size[1], 8)
                        for x in range(0, size[0], 8)}
                self.assertGreater(len(reds), 10, "a pattern, not a flat colour")
                b, g, r, _ = image.pixel(size[0] // 2, size[1] // 2)
                self.assertTrue(r > g > b, "a skin tone")


class ReproducibleTest(harness.ScratchTestCase):
    def test_generator_paints_the_same_bytes_again(self):
        generator = shipped("..", "tools", "make_woundmap_data")
        archive = self.path("again.pak")
        subprocess.run([generator, archive, self.dir], check=True, timeout=120,
                       stdin=subprocess.DEVNULL)
        self.assertEqual(self.read("again.pak"), read_file(shipped("woundmap.pak")))
        for part in PARTS:
            name = part + "sample.tga"
            self.assertEqual(self.read(name), read_file(shipped("..", "data", name)), name)


class BuilderTest(unittest.TestCase):
    """What makes the shipped data (and the benchmark archives) is built from
    tools/ and the programs' code alone: no test code goes into it."""

    TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")

    def test_the_builders_use_no_test_code(self):
        leans = re.compile(r'#include "support/|\btest_support\b|["\'/]tests?["\'/]|\bskin_files\b')
        for name in sorted(os.listdir(self.TOOLS)):
            if name.endswith((".cpp", ".h", ".py", ".txt")):
                with self.subTest(file=name):
                    with open(os.path.join(self.TOOLS, name), encoding="utf-8") as f:
                        self.assertEqual(leans.findall(f.read()), [])


if __name__ == "__main__":
    harness.main()
