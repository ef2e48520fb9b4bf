"""The imaging library's resampler against Pillow's box and bilinear filters
on premultiplied RGBA: alpha and straight colour within 1 of Pillow's
unrounded result, for whole and fractional factors, shrinking, growing and
both at once."""

import os
import random
import struct
import subprocess

import harness
import pillow_scale
from skin_files import encode_tga


def random_rows(width, height, seed):
    rng = random.Random(seed)
    alphas = [0, 255, 1, 128, 254]
    return [[(rng.randrange(256), rng.randrange(256), rng.randrange(256),
              rng.choice(alphas + [rng.randrange(256)])) for _ in range(width)]
            for _ in range(height)]


def edge_rows(width, height):
    """Opaque red on the left, fully transparent white on the right: any
    white in the scaled picture is a fringe."""
    return [[(0, 0, 255, 255) if x < width // 2 else (255, 255, 255, 0) for x in range(width)]
            for _ in range(height)]


CASES = [
    # (what, source size, new size, rows)
    ("halves", (8, 6), (4, 3), random_rows(8, 6, 1)),
    ("doubles", (4, 3), (8, 6), random_rows(4, 3, 2)),
    ("shrinks by 7/3", (7, 7), (3, 3), random_rows(7, 7, 3)),
    ("shrinks by 5/2 and 5/3", (10, 5), (4, 3), random_rows(10, 5, 4)),
    ("grows by 7/3", (3, 3), (7, 7), random_rows(3, 3, 5)),
    ("grows by 5/2 and 8/3", (2, 3), (5, 8), random_rows(2, 3, 6)),
    ("shrinks across, grows down", (9, 2), (4, 5), random_rows(9, 2, 7)),
    ("keeps its width", (5, 4), (5, 9), random_rows(5, 4, 8)),
    ("from one pixel", (1, 1), (3, 2), random_rows(1, 1, 9)),
    ("to one pixel", (5, 3), (1, 1), random_rows(5, 3, 10)),
    ("by 3/2, as a 256 template on a 384 skin", (16, 16), (24, 24), random_rows(16, 16, 11)),
    ("edge of the damage, growing", (4, 2), (7, 3), edge_rows(4, 2)),
    ("edge of the damage, shrinking", (8, 2), (3, 1), edge_rows(8, 2)),
]


class ResampleTest(harness.ScratchTestCase):

    def scaled(self, size, rows, new_size):
        """Runs the library through the probe; returns rows of (b, g, r, a)."""
        self.write("in.tga", encode_tga(*size, rows, 32, top_first=True))
        result = subprocess.run([harness.program("resample_probe"), self.path("in.tga"),
                                 self.path("out"), *map(str, new_size)],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        self.assertEqual(result.returncode, 0, result.stdout)
        data = self.read("out")
        width, height = struct.unpack_from("<II", data, 0)
        self.assertEqual((width, height), new_size)
        self.assertEqual(len(data), 8 + 4 * width * height)
        px = [tuple(data[8 + 4 * i:12 + 4 * i]) for i in range(width * height)]
        return [px[y * width:(y + 1) * width] for y in range(height)]

    def test_within_one_of_pillow(self):
        for what, size, new_size, rows in CASES:
            with self.subTest(what):
                ours = self.scaled(size, rows, new_size)
                pillow = pillow_scale.scale(*size, rows, *new_size)
                for y, (our_row, their_row) in enumerate(zip(ours, pillow)):
                    for x, (mine, (colour, alpha)) in enumerate(zip(our_row, their_row)):
                        where = f"pixel {x},{y}: ours {mine}, Pillow {colour} {alpha}"
                        self.assertLessEqual(abs(mine[3] - alpha), 1, where)
                        if colour is not None:
                            for channel in range(3):
                                self.assertLessEqual(abs(mine[channel] - colour[channel]), 1,
                                                     where)

    def test_no_fringe_at_the_edge_of_the_damage(self):
        ours = self.scaled((4, 2), edge_rows(4, 2), (7, 3))
        covered = [px for row in ours for px in row if px[3] > 0]
        self.assertTrue(covered)
        self.assertEqual({px[:3] for px in covered}, {(0, 0, 255)})
        self.assertEqual(ours[0][0], (0, 0, 255, 255))
        self.assertEqual(ours[0][-1][3], 0)

    def test_same_size_is_an_exact_copy(self):
        rows = random_rows(5, 4, 12)
        self.assertEqual(self.scaled((5, 4), rows, (5, 4)), rows)


if __name__ == "__main__":
    harness.main()
