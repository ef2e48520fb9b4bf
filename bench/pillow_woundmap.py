#!/usr/bin/python3
"""woundmap's job written with Pillow, as a peer for the benchmark: in the
current folder, for each body part the base image SKIN is read, and for each
damage level the model's template (a member of woundmap.pak) is laid over a
copy of it, which is written as a 24-bit TGA beside the base.

usage: pillow_woundmap.py SUFFIX MODEL
"""

import io
import struct
import sys

from PIL import Image

PARTS = ("head_", "body_", "legs_")
LEVELS = (1, 2)


def read_directory(path):
    with open(path, "rb") as archive:
        data = archive.read()
    _, offset, length = struct.unpack_from("<4sII", data, 0)
    members = {}
    for at in range(offset, offset + length, 64):
        name = data[at:at + 56].split(b"\0", 1)[0].decode()
        start, size = struct.unpack_from("<II", data, at + 56)
        members[name] = data[start:start + size]
    return members


def main(suffix, model):
    members = read_directory("woundmap.pak")
    for part in PARTS:
        base = Image.open(f"{part}{suffix}.tga").convert("RGBA")
        for level in LEVELS:
            member = members[f"models/actors/{model}/{part}p{level}.tga"]
            damage = Image.open(io.BytesIO(member)).convert("RGBA")
            Image.alpha_composite(base, damage).convert("RGB").save(
                f"{part}{suffix}p{level}.tga", format="TGA")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
