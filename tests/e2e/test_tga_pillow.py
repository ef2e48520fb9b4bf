"""woundmap reads TGA files as the common image tools write and read them.
Each image is written by Pillow or ImageMagick (or assembled here in a form
those tools do not write, such as 16-bit colour), decoded by Pillow as the
independent reference (by ImageMagick for 15-bit colour, which Pillow does
not read), and given to woundmap twice: as a base image under a
transparent template, so the output is its colours, and as a template over an
opaque base, so the output shows its alpha through the blend. Both outputs
are compared byte for byte with what Pillow's pixels give.

Runs with Debian's python3, which has Pillow (python3-pil)."""

import io
import os
import random
import struct
import subprocess

import optional_tools

optional_tools.require_pillow()
from PIL import Image  # noqa: E402  (after the check that it is there)

import harness
from blend_oracle import blend_pixel
from skin_files import TGA_HEADER, encode_tga, make_pak, tga_header

WIDTH, HEIGHT = 7, 5
MODEL = "m"


def five_bit_reference(channel):
    """Pillow widens a 5-bit channel v to v * 255 // 31; woundmap copies the
    top bits down (v << 3 | v >> 2). Both are exact for 0 and 31 and differ
    by at most 1 in between, so the 5-bit value is recovered from Pillow's
    channel and widened woundmap's way."""
    return widen5(next(v for v in range(32) if v * 255 // 31 == channel))


def widen5(v):
    return v << 3 | v >> 2


def picture(seed, alpha):
    """RGBA rows, top first: noise on the left, runs of one colour on the
    right, so that run-length writers make both kinds of packet."""
    rng = random.Random(seed)
    img = Image.new("RGBA", (WIDTH, HEIGHT))
    for y in range(HEIGHT):
        run = tuple(rng.randrange(256) for _ in range(4))
        for x in range(WIDTH):
            px = run if x >= 3 else tuple(rng.randrange(256) for _ in range(4))
            img.putpixel((x, y), px if alpha else px[:3] + (255,))
    return img


def pillow_file(mode, **save):
    img = picture(mode, alpha=mode in ("LA", "RGBA"))
    if mode == "P":
        img = img.convert("RGB").quantize(colors=12)
    else:
        img = img.convert(mode)
    out = io.BytesIO()
    img.save(out, format="TGA", **save)
    return out.getvalue()


def magick_file(*options):
    """ImageMagick's `convert` from a PNG of the picture to TGA."""
    png = io.BytesIO()
    alpha = "-alpha" in options and "on" in options
    picture(repr(options), alpha=alpha).convert("RGBA" if alpha else "RGB").save(png, "PNG")
    result = subprocess.run(["convert", "png:-", *options, "tga:-"], input=png.getvalue(),
                            stdout=subprocess.PIPE, check=True)
    return result.stdout


def header(image_type, depth, descriptor, map_type=0, map_length=0, map_depth=0):
    return tga_header(WIDTH, HEIGHT, depth, descriptor, image_type, map_type=map_type,
                      map_length=map_length, map_depth=map_depth)


def values16(seed, count):
    rng = random.Random(seed)
    # The ends of the 5-bit range come up often: 0 and 31 are where widening
    # rules differ most visibly from a plain shift.
    pick = lambda: rng.choice([0, 31, rng.randrange(32)])
    return [pick() | pick() << 5 | pick() << 10 | rng.randrange(2) << 15 for _ in range(count)]


def rgb16_file(run_length=False, descriptor=0, depth=16):
    """16-bit true colour (5-5-5, top bit unused), as paint programs write;
    or the same values marked as 15 bits, as ImageMagick reads them."""
    pixels = values16(f"rgb{depth}", WIDTH * HEIGHT)
    body = bytearray()
    for i in range(0, len(pixels), WIDTH):
        row = pixels[i:i + WIDTH]
        if run_length:  # a raw packet of three, then a run of the fourth value
            body += bytes([2]) + struct.pack("<3H", *row[:3])
            body += bytes([0x80 | (WIDTH - 4)]) + struct.pack("<H", row[3])
        else:
            body += struct.pack(f"<{WIDTH}H", *row)
    return header(10 if run_length else 2, depth, descriptor) + bytes(body)


def mapped16_file(map_depth):
    """An 8-bit index into a colour map of 15- or 16-bit entries."""
    entries = values16(f"map{map_depth}", 16)
    rng = random.Random(map_depth)
    indices = bytes(rng.randrange(16) for _ in range(WIDTH * HEIGHT))
    return (header(1, 8, 0x20, 1, len(entries), map_depth)
            + struct.pack(f"<{len(entries)}H", *entries) + indices)


def mirrored_file(descriptor):
    """A Pillow-written 24-bit file with its right-to-left bit set, the
    stored rows unchanged: a reader honouring the bit shows it mirrored."""
    data = bytearray(pillow_file("RGB", orientation=1 if descriptor & 0x20 else -1))
    data[17] = descriptor
    return bytes(data)


# name, file bytes, whether its colours are 5-bit channels
CASES = [
    ("pillow grey", lambda: pillow_file("L"), False),
    ("pillow grey, run-length", lambda: pillow_file("L", rle=True), False),
    ("pillow grey with alpha", lambda: pillow_file("LA"), False),
    ("pillow grey with alpha, run-length", lambda: pillow_file("LA", rle=True), False),
    ("pillow palette", lambda: pillow_file("P"), False),
    ("pillow palette, run-length", lambda: pillow_file("P", rle=True), False),
    ("pillow rgb", lambda: pillow_file("RGB"), False),
    ("pillow rgb, run-length, id field", lambda: pillow_file("RGB", rle=True, id_section=b"id!"),
     False),
    ("pillow rgba", lambda: pillow_file("RGBA"), False),
    ("pillow rgba, top row first", lambda: pillow_file("RGBA", orientation=1), False),
    ("pillow rgba, run-length", lambda: pillow_file("RGBA", rle=True), False),
    ("imagemagick rgb", lambda: magick_file(), False),
    ("imagemagick rgb, run-length", lambda: magick_file("-compress", "RLE"), False),
    ("imagemagick rgba", lambda: magick_file("-alpha", "on"), False),
    ("imagemagick palette", lambda: magick_file("-type", "Palette"), False),
    ("imagemagick grey, run-length", lambda: magick_file("-type", "Grayscale", "-compress", "RLE"),
     False),
    ("16-bit colour", lambda: rgb16_file(), True),
    ("16-bit colour, run-length, top row first", lambda: rgb16_file(True, 0x20), True),
    ("15-bit colour", lambda: rgb16_file(depth=15), True),
    ("15-bit colour, run-length, top row first", lambda: rgb16_file(True, 0x20, 15), True),
    ("15-bit colour map", lambda: mapped16_file(15), True),
    ("16-bit colour map", lambda: mapped16_file(16), True),
    ("right to left", lambda: mirrored_file(0x10), False),
    ("right to left, top row first", lambda: mirrored_file(0x30), False),
]


def magick_rgba(data):
    """ImageMagick's pixels of a 15-bit true-colour file, which Pillow does
    not read, top row first, as (b, g, r, a). Its 16-bit channels give back
    each 5-bit value, which is widened woundmap's way. ImageMagick 6 keeps
    the stored order of the rows and notes the origin apart; -auto-orient
    applies it."""
    result = subprocess.run(["convert", "tga:-", "-auto-orient", "-depth", "16", "-endian", "LSB",
                             "rgba:-"], input=data, stdout=subprocess.PIPE, check=True)
    words = struct.unpack(f"<{WIDTH * HEIGHT * 4}H", result.stdout)
    widened = [widen5(round(w * 31 / 65535)) for w in words]
    px = [(widened[i + 2], widened[i + 1], widened[i], words[i + 3] >> 8)
          for i in range(0, len(words), 4)]
    return [px[y * WIDTH:(y + 1) * WIDTH] for y in range(HEIGHT)]


def reference_rgba(data, five_bit):
    """Pillow's pixels of the file, top row first, as (b, g, r, a)."""
    if data[1] == 0 and data[16] == 15:
        return magick_rgba(data)
    if data[1] == 1 and data[7] == 15:
        # Pillow reads no 15-bit colour map; its entries are laid out as
        # 16-bit ones with the top bit unused, so Pillow reads them as such.
        data = data[:7] + bytes([16]) + data[8:]
    img = Image.open(io.BytesIO(data)).convert("RGBA")
    assert img.size == (WIDTH, HEIGHT), img.size
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            r, g, b, a = img.getpixel((x, y))
            if five_bit:
                r, g, b = (five_bit_reference(c) for c in (r, g, b))
            row.append((b, g, r, a))
        rows.append(row)
    return rows


def tga24(rows):
    """The file woundmap writes: 24-bit, bottom row first."""
    return encode_tga(WIDTH, HEIGHT, rows, 24)


def opaque_base():
    rows = [[(x * 36 % 256, y * 50 % 256, (x * y * 13) % 256, 255) for x in range(WIDTH)]
            for y in range(HEIGHT)]
    return rows, encode_tga(WIDTH, HEIGHT, rows, 32, top_first=True)


def transparent_template():
    return tga_header(WIDTH, HEIGHT, 32, 0x28) + bytes(WIDTH * HEIGHT * 4)


class TgaAgainstPillowTest(harness.ScratchTestCase):

    def test_files_of_the_common_tools_decode_as_pillow_reads_them(self):
        base_rows, base = opaque_base()
        for name, make, five_bit in CASES:
            with self.subTest(case=name):
                data = make()
                self.assertGreater(len(data), TGA_HEADER)
                reference = reference_rgba(data, five_bit)
                for entry in os.listdir(self.dir):
                    os.remove(self.path(entry))
                # The head gets the file as its base; the body as its template.
                self.write("head_c.tga", data)
                self.write("body_c.tga", base)
                clear = transparent_template()
                self.write("woundmap.pak", make_pak([
                    (f"models/actors/{MODEL}/head_p1.tga", clear),
                    (f"models/actors/{MODEL}/head_p2.tga", clear),
                    (f"models/actors/{MODEL}/body_p1.tga", data),
                    (f"models/actors/{MODEL}/body_p2.tga", data)]))
                status, out = self.run_tool("woundmap", "-Suffix", "c", "-Model", MODEL)
                self.assertNotIn(b"s_DecodeTGA", out)
                blended = [[blend_pixel(b, o) for b, o in zip(brow, orow)]
                           for brow, orow in zip(base_rows, reference)]
                for level in (1, 2):
                    self.assertEqual(self.read(f"head_cp{level}.tga"), tga24(reference),
                                     "colours of the file as a base image")
                    self.assertEqual(self.read(f"body_cp{level}.tga"), tga24(blended),
                                     "alpha of the file as a template")

    def test_reference_sees_what_the_mirrored_case_claims(self):
        # The mirrored case is only a test of woundmap if Pillow itself turns
        # the rows round: its pixels must be the plain file's, reversed.
        plain = reference_rgba(pillow_file("RGB"), False)
        mirrored = reference_rgba(mirrored_file(0x10), False)
        self.assertEqual(mirrored, [list(reversed(row)) for row in plain])


if __name__ == "__main__":
    optional_tools.require_program("convert", "imagemagick")
    harness.main()
