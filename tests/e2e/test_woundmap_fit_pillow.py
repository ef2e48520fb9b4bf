"""woundmap -Fit from end to end: templates of other sizes are scaled to
their base images, the files written are held against Pillow's scaling and
the blend of blend_oracle, and a template of the base's own size gives the
same bytes as without -Fit."""

import os
import subprocess

import harness
import pillow_scale
from blend_oracle import mixed
from skin_files import (SIZES, TGA_HEADER, Tga, archive, encode_tga, expected_output, make_pak,
                        pixels, plain_copy, read_pak)
from test_woundmap import SkinTestCase, screen_lines

MEMBER = "models/actors/thug/{}p{}.tga"

# Template sizes against the bases of SIZES (head 4x3, body 3x5, legs 6x2):
# whole and fractional factors, shrinking, growing, and one of each at once.
# body_ level 2 keeps its base's size.
TEMPLATE_SIZES = {
    MEMBER.format("head_", 1): (8, 6),
    MEMBER.format("head_", 2): (2, 3),
    MEMBER.format("body_", 1): (7, 2),
    MEMBER.format("legs_", 1): (4, 1),
    MEMBER.format("legs_", 2): (9, 4),
}

# Pillow's unrounded colour and alpha may each sit half a unit from ours;
# through the blend that is at most one unit, and the blend's own rounding
# adds half of one more.
TOLERANCE = 1.5


def column_mean(template):
    """A one-pixel-wide template squeezed into one row and spread along it:
    every pixel is the area average of the whole column, (colour, alpha) as
    pillow_scale gives them. Pillow itself takes minutes over such a column."""
    column = [template.pixel(0, y) for y in range(template.height)]
    weight = sum(px[3] for px in column)
    alpha = weight / len(column)
    if weight == 0:
        return None, alpha
    return tuple(sum(px[c] * px[3] for px in column) / weight for c in range(3)), alpha


class FitTest(SkinTestCase):

    def template(self, member):
        pak = self.read("woundmap.pak")
        for name, offset, size in read_pak(pak)[2]:
            if name.rstrip(b"\0") == member.encode():
                return Tga(pak[offset:offset + size])
        raise AssertionError(f"{member} is not in the archive")

    def assert_fitted(self, output, base, template):
        """The output against the template scaled by Pillow, then blended."""
        written = self.read(output)
        self.assertEqual(written[:TGA_HEADER], plain_copy(base)[:TGA_HEADER])
        self.assertEqual(len(written), len(plain_copy(base)))
        rows = [[template.pixel(x, y) for x in range(template.width)]
                for y in range(template.height)]
        scaled = pillow_scale.scale(template.width, template.height, rows, base.width,
                                    base.height)
        ours = Tga(written)
        for y in range(base.height):
            for x in range(base.width):
                colour, alpha = scaled[y][x]
                want = mixed(base.pixel(x, y)[:3], colour, alpha)
                got = ours.pixel(x, y)[:3]
                for channel in range(3):
                    self.assertLessEqual(abs(got[channel] - want[channel]), TOLERANCE,
                                         f"{output} pixel {x},{y}: {got} against {want}")

    def test_templates_of_other_sizes_are_scaled_to_their_base(self):
        self.write("woundmap.pak", archive(sizes=TEMPLATE_SIZES))
        status, out = self.woundmap("-Suffix", "red", "-Model", "thug", "-Fit")
        lines = []
        for prefix, (width, height) in SIZES.items():
            for level in (1, 2):
                member = MEMBER.format(prefix, level)
                if member in TEMPLATE_SIZES:
                    w, h = TEMPLATE_SIZES[member]
                    lines.append(f"Template '{member}' scaled from {w}x{h} to {width}x{height}")
                lines.append(f"Wrote '{prefix}redp{level}.tga'")
        self.assertEqual(screen_lines(out), lines)
        self.assertEqual(status, 0)
        for prefix in SIZES:
            base = Tga(self.read(f"{prefix}red.tga"))
            for level in (1, 2):
                member = MEMBER.format(prefix, level)
                output = f"{prefix}redp{level}.tga"
                with self.subTest(output=output):
                    if member in TEMPLATE_SIZES:
                        self.assert_fitted(output, base, self.template(member))
                    else:
                        self.assertEqual(self.read(output),
                                         expected_output(base, self.template(member)))

    def test_short_form_and_any_case(self):
        self.write("woundmap.pak", archive(sizes=TEMPLATE_SIZES))
        for spelling in ("-F", "-fit", "-FIT"):
            with self.subTest(spelling=spelling):
                self.clear_outputs()
                status, out = self.woundmap("-Suffix", "red", "-Model", "thug", spelling)
                self.assertEqual(status, 0)
                self.assertIn("Template 'models/actors/thug/head_p1.tga' scaled from 8x6 to 4x3",
                              screen_lines(out))
                self.assert_fitted("head_redp1.tga", Tga(self.read("head_red.tga")),
                                   self.template(MEMBER.format("head_", 1)))

    def test_without_fit_other_sizes_are_plain_copies_as_before(self):
        self.write("woundmap.pak", archive(sizes=TEMPLATE_SIZES))
        status, out = self.woundmap("-Suffix", "red", "-Model", "thug")
        self.assertEqual(status, 0)
        self.assertEqual(screen_lines(out)[:2], [
            "Template 'models/actors/thug/head_p1.tga' is 8x6 but 'head_red.tga' is 4x3: "
            "written without damage (use -Fit to scale it)",
            "Wrote 'head_redp1.tga'"])
        for prefix in SIZES:
            base = Tga(self.read(f"{prefix}red.tga"))
            for level in (1, 2):
                member = MEMBER.format(prefix, level)
                output = f"{prefix}redp{level}.tga"
                with self.subTest(output=output):
                    expected = (plain_copy(base) if member in TEMPLATE_SIZES
                                else expected_output(base, self.template(member)))
                    self.assertEqual(self.read(output), expected)

    def test_a_column_fitted_to_a_row_needs_no_more_memory_than_the_images(self):
        # Every base 16384x1 and every template 1x16384: 48 KiB an output.
        # Scaling one to the other once took gigabytes of sums; under a
        # 256 MiB address space every output is made, each pixel the blend
        # of the template's whole column.
        long = 16384
        for prefix in SIZES:
            self.write(f"{prefix}red.tga", encode_tga(long, 1, pixels(long, 1, prefix, False), 24))
        members = [(MEMBER.format(prefix, level),
                    encode_tga(1, long, pixels(1, long, f"{prefix}{level}", True), 32))
                   for prefix in SIZES for level in (1, 2)]
        self.write("woundmap.pak", make_pak(members))
        command = [harness.program("woundmap"), "-Suffix", "red", "-Model", "thug", "-Fit"]
        # A sanitized program reserves terabytes of shadow memory at start-up
        # and cannot run under an address-space limit at all.
        if not os.environ.get("SKINTOOLS_SANITIZED"):
            command = ["bash", "-c", f'ulimit -v {256 * 1024} && exec "$0" "$@"', *command]
        result = subprocess.run(command, cwd=self.dir, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        lines = []
        for prefix in SIZES:
            for level in (1, 2):
                lines += [f"Template '{MEMBER.format(prefix, level)}' scaled from 1x{long} to "
                          f"{long}x1", f"Wrote '{prefix}redp{level}.tga'"]
        self.assertEqual(screen_lines(result.stdout), lines)
        self.assertEqual(result.returncode, 0)
        for prefix in SIZES:
            base = Tga(self.read(f"{prefix}red.tga"))
            for level in (1, 2):
                with self.subTest(prefix=prefix, level=level):
                    colour, alpha = column_mean(self.template(MEMBER.format(prefix, level)))
                    written = self.read(f"{prefix}redp{level}.tga")
                    self.assertEqual(written[:TGA_HEADER], plain_copy(base)[:TGA_HEADER])
                    ours = Tga(written)
                    for x in range(long):
                        want = mixed(base.pixel(x, 0)[:3], colour, alpha)
                        got = ours.pixel(x, 0)[:3]
                        for channel in range(3):
                            self.assertLessEqual(abs(got[channel] - want[channel]), TOLERANCE,
                                                 f"pixel {x}: {got} against {want}")


if __name__ == "__main__":
    harness.main()
