"""Independent readers and writers of the files the tools deal with, for the
end-to-end tests (and the valgrind runs and the fuzz seeds): PAK archives and
TGA images, written from the file formats and sharing nothing with the
programs' code; the files woundmap should write, through the blend of
blend_oracle; and a small skin to run woundmap on. The PAK layout is
tools/pak_layout.py's, which the benchmark data uses too."""

import os
import random
import struct
import sys

# The archive layout the scripts under tools/ write with; tests may lean on
# tools, never the other way round.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pak_layout import PAK_ENTRY, PAK_HEADER, PAK_NAME, pak_entry, pak_header  # noqa: E402,F401

from blend_oracle import blend_pixel  # noqa: E402

TGA_HEADER = 18


def make_pak(members):
    """Builds an archive: header, the members' bytes, then the directory.
    `members` is a list of (name bytes or str, data bytes)."""
    data = b""
    entries = b""
    for name, body in members:
        entries += pak_entry(name, PAK_HEADER + len(data), len(body))
        data += body
    return pak_header(PAK_HEADER + len(data), len(entries)) + data + entries


def read_pak(archive):
    """Returns (directory offset, directory length, [(name field, offset, size)])."""
    signature, offset, length = struct.unpack_from("<4sII", archive, 0)
    if signature != b"PACK":
        raise ValueError("not a PAK archive")
    entries = []
    for i in range(length // PAK_ENTRY):
        at = offset + i * PAK_ENTRY
        name = archive[at:at + PAK_NAME]
        member_offset, size = struct.unpack_from("<II", archive, at + PAK_NAME)
        entries.append((name, member_offset, size))
    return offset, length, entries


class Tga:
    """A decoded true-colour TGA: header fields and pixels as (b, g, r, a)
    tuples, top row first."""

    def __init__(self, data):
        (self.id_length, self.color_map_type, self.image_type, _, _, _, _, _,
         self.width, self.height, self.depth, self.descriptor) = struct.unpack_from(
             "<BBBHHBHHHHBB", data, 0)
        if self.color_map_type != 0 or self.image_type != 2 or self.depth not in (24, 32):
            raise ValueError("only uncompressed 24/32-bit true colour is read here")
        step = self.depth // 8
        start = TGA_HEADER + self.id_length
        row_bytes = self.width * step
        rows = [data[start + i * row_bytes:start + (i + 1) * row_bytes] for i in range(self.height)]
        if len(rows[-1]) != row_bytes:
            raise ValueError("pixel data ends early")
        if not self.descriptor & 0x20:  # bit 5 clear: the first stored row is the bottom one
            rows.reverse()
        self.rows = rows
        self.step = step
        self.pixel_bytes = start + self.height * row_bytes

    def pixel(self, x, y):
        at = x * self.step
        px = self.rows[y][at:at + self.step]
        return (px[0], px[1], px[2], px[3] if self.step == 4 else 255)

    def alpha_rows(self):
        """Each row's alpha bytes (32-bit images only)."""
        return [row[3::4] for row in self.rows]


def tga_header(width, height, depth, descriptor=0, image_type=2, id_length=0, map_type=0,
               first_entry=0, map_length=0, map_depth=0):
    """The 18 header bytes, the origin at 0, 0."""
    return struct.pack("<BBBHHBHHHHBB", id_length, map_type, image_type, first_entry, map_length,
                       map_depth, 0, 0, width, height, depth, descriptor)


def encode_tga(width, height, rows, depth, top_first=False):
    """Encodes rows (top first) of (b, g, r, a) tuples as an uncompressed
    true-colour TGA with the given depth and origin."""
    descriptor = (0x20 if top_first else 0) | (8 if depth == 32 else 0)
    out = bytearray(tga_header(width, height, depth, descriptor))
    stored = rows if top_first else list(reversed(rows))
    for row in stored:
        for b, g, r, a in row:
            out += bytes((b, g, r, a)) if depth == 32 else bytes((b, g, r))
    return bytes(out)


def expected_output(base, template):
    """The 24-bit file woundmap writes for a base and a template of equal
    size: header, then bottom row first, blue-green-red."""
    rows = [[blend_pixel(base.pixel(x, y), template.pixel(x, y)) for x in range(base.width)]
            for y in range(base.height)]
    return encode_tga(base.width, base.height, rows, 24)


def plain_copy(base):
    """The 24-bit file of a base image left without damage."""
    rows = [[base.pixel(x, y) for x in range(base.width)] for y in range(base.height)]
    return encode_tga(base.width, base.height, rows, 24)


# A small skin of the model "thug" for the tests: the parts are small and of
# different shapes, so that a template laid over the wrong part would not fit.
SIZES = {"head_": (4, 3), "body_": (3, 5), "legs_": (6, 2)}


def pixels(width, height, seed, damage):
    """Rows of (b, g, r, a), top row first. Damage mixes transparent, solid
    and partly covering pixels; a base is opaque."""
    rng = random.Random(seed)
    alphas = [0, 255, 1, 128, 254] if damage else [255]
    return [[(rng.randrange(256), rng.randrange(256), rng.randrange(256),
              rng.choice(alphas) if damage else 255) for _ in range(width)]
            for _ in range(height)]


def base_file(prefix, size=None):
    width, height = size or SIZES[prefix]
    rows = pixels(width, height, prefix, damage=False)
    # One base is a 32-bit image stored top row first: its alpha is ignored.
    if prefix == "legs_":
        return encode_tga(width, height, rows, 32, top_first=True)
    return encode_tga(width, height, rows, 24)


def template_file(model, prefix, level, size=None):
    width, height = size or SIZES[prefix]
    rows = pixels(width, height, f"{model}{prefix}{level}", damage=True)
    return encode_tga(width, height, rows, 32, top_first=(level == 2))


def archive(model="thug", skip=(), sizes=None):
    members = []
    for prefix in SIZES:
        for level in (1, 2):
            name = f"models/actors/{model}/{prefix}p{level}.tga"
            if name not in skip:
                members.append((name, template_file(model, prefix, level,
                                                    (sizes or {}).get(name))))
    return make_pak(members)
