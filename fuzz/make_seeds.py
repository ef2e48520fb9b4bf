#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target: a few small, well-formed
inputs and near misses, so that fuzzing starts from the interesting shapes
instead of having to discover them. Usage: make_seeds.py OUTPUT_DIR
(one subfolder per target)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from skin_files import PAK_HEADER, pak_entry, pak_header, tga_header  # noqa: E402

# ---------------------------------------------------------------- TGA images


def tga(image_type, width, height, depth, pixels, descriptor=0, image_id=b"",
        color_map=None):
    """color_map: (first entry index, entry depth, entry bytes) or None."""
    if color_map:
        first, map_depth, entries = color_map
        length = len(entries) // ((map_depth + 7) // 8)
        header = tga_header(width, height, depth, descriptor, image_type, len(image_id), 1, first,
                            length, map_depth)
        return header + image_id + entries + pixels
    header = tga_header(width, height, depth, descriptor, image_type, len(image_id))
    return header + image_id + pixels


def tga_seeds():
    bgr = bytes(range(0x10, 0x10 + 2 * 2 * 3))
    bgra = bytes(range(0x20, 0x20 + 2 * 2 * 4))
    rle24 = bytes([0x81, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9])
    return {
        "true24": tga(2, 2, 2, 24, bgr),
        "true32_top": tga(2, 2, 2, 32, bgra, descriptor=0x28),
        "true16": tga(2, 2, 1, 16, b"\xff\x7f\x00\x80"),
        "true15_rle": tga(10, 3, 1, 15, b"\x81\xff\x7f\x00\x1f\x00"),
        "true8_reads_past": tga(2, 3, 1, 8, b"\x01\x02\x03"),
        "grey8": tga(3, 3, 1, 8, b"\x00\x7f\xff"),
        "grey16": tga(3, 1, 1, 16, b"\x34\x12"),
        "mapped8": tga(1, 2, 2, 8, b"\x00\x01\x02\x03",
                       color_map=(2, 24, b"\x10\x20\x30\x40\x50\x60")),
        "mapped16_entries": tga(1, 2, 1, 8, b"\x00\x01", color_map=(0, 16, b"\x00\x7c\x1f\x00")),
        "true_with_map": tga(2, 1, 1, 24, b"\x01\x02\x03", color_map=(0, 32, b"\0" * 8)),
        "image_id": tga(2, 1, 1, 24, b"\x01\x02\x03", image_id=b"hello"),
        "rle24": tga(10, 3, 1, 24, rle24),
        "rle_overrun": tga(10, 2, 5, 32, bytes([0xFF, 1, 2, 3, 4])),
        "rle_grey": tga(11, 4, 2, 8, bytes([0x83, 9, 0x03, 1, 2, 3, 4])),
        "rle_mapped": tga(9, 2, 2, 8, bytes([0x83, 1]), color_map=(0, 24, b"\1\2\3\4\5\6")),
        "truncated": tga(2, 4, 4, 24, bgr),
        "interleaved": tga(2, 2, 2, 24, bgr, descriptor=0x40),
        "right_to_left": tga(2, 2, 2, 24, bgr, descriptor=0x10),
        "palette_without_map": tga_header(0, 0, 0, map_depth=24),
        "short": b"\0" * 17,
    }

# ------------------------------------------------------------- PAK archives


def pak(members, directory_offset=None, directory_length=None, signature=b"PACK", tail=b""):
    """members: (name, data, offset, size); an offset of None stores the data
    next, a size of None is the data's length."""
    data = b""
    entries = b""
    for name, body, offset, size in members:
        at = PAK_HEADER + len(data) if offset is None else offset
        entries += pak_entry(name, at, len(body) if size is None else size)
        if offset is None:
            data += body
    offset = PAK_HEADER + len(data) if directory_offset is None else directory_offset
    length = len(entries) if directory_length is None else directory_length
    return pak_header(offset, length, signature) + data + entries + tail


def pak_seeds():
    two = [(b"models/actors/thug/head_p1.tga", b"first", None, None),
           (b"b.bin", b"second", None, None)]
    return {
        "two_members": pak(two),
        "blank_padded_caps": pak([(b"  Models/Head.TGA  ", b"x", None, None),
                                  (b"a\0hidden", b"", None, None)]),
        "shared_bytes": pak([(b"a", b"same", None, None), (b"b", b"", 12, 4)]),
        "past_the_end": pak([(b"big", b"abc", None, 1 << 20)]),
        "huge_size": pak([(b"huge", b"", None, 0xFFFFFFFF)]),
        "offset_past_the_end": pak([(b"far", b"", 0x7FFFFFFF, 16)]),
        "bad_signature": pak(two, signature=b"KCAP"),
        "dictionary_length_100": pak(two, directory_length=100),
        "dictionary_inside_header": pak(two, directory_offset=8),
        "dictionary_wraps": pak(two, directory_offset=0xFFFFFFC0),
        "junk_after_directory": pak(two, tail=b"junk"),
        "only_header": pak_header(12, 0),
        "eleven_bytes": pak_header(0, 0)[:11],
    }

# --------------------------------------------------- fold (fuzz_fold's format)

DIRECTORY_FIRST, GAPS, TRAILING_JUNK, LAST_RUNS_PAST_END = 1, 2, 4, 8


def fold_input(layout, members, extra=b""):
    """members: ("new", name, data) | ("repeat", name, earlier) |
    ("share", name, earlier); `extra` is what follows the last member (the
    overrun length, or the junk length and bytes)."""
    out = bytearray([len(members) - 1, layout])
    for kind, name, what in members:
        code = {"new": 2, "repeat": 0, "share": 1}[kind]
        out += bytes([code, len(name)]) + name
        if kind == "new":
            out += bytes([len(what)]) + what
        else:
            out.append(what)
        if kind != "share" and layout & GAPS:
            out.append(3)
    return bytes(out + extra)


def fold_seeds():
    return {
        "two_equal": fold_input(0, [("new", b"a", b"hello"), ("repeat", b"b", 0)]),
        "first_and_third": fold_input(0, [("new", b"a", b"xy"), ("new", b"b", b"zz"),
                                          ("repeat", b"c", 0)]),
        "empties": fold_input(0, [("new", b"e1", b""), ("new", b"e2", b""), ("new", b"e3", b"")]),
        "already_shared": fold_input(GAPS, [("new", b"a", b"data"), ("share", b"b", 0)]),
        "directory_first_overrun": fold_input(DIRECTORY_FIRST | LAST_RUNS_PAST_END,
                                              [("new", b"a", b"abc"), ("new", b"b", b"abc\0")],
                                              extra=b"\x01"),
        "junk_after": fold_input(TRAILING_JUNK, [("new", b"x", b"1"), ("new", b"y", b"2")],
                                 extra=b"\x04JUNK"),
        "single": fold_input(0, [("new", b"only", b"one")]),
        "names_with_nul": fold_input(0, [("new", b"a\0tail", b"q"), ("repeat", b" B ", 0)]),
    }

# ---------------------------------------------------- command lines (tool, NUL-separated)


def command_line(tool, *args):
    return bytes([0 if tool == "woundmap" else 1]) + b"\0".join(args)


def command_line_seeds():
    return {
        "woundmap_full": command_line("woundmap", b"-Suffix", b"Red", b"-Model", b"THUG",
                                      b"-Replace"),
        "woundmap_short": command_line("woundmap", b"-s", b" red ", b"-m", b"runt", b"-r"),
        "woundmap_repeat": command_line("woundmap", b"-S", b"a", b"-suffix", b"b"),
        "woundmap_value_is_option": command_line("woundmap", b"-Suffix", b"-Model"),
        "woundmap_missing": command_line("woundmap", b"-Model"),
        "woundmap_unknown": command_line("woundmap", b"-Su"),
        "woundmap_lonely": command_line("woundmap", b"red"),
        "woundmap_empty_ends": command_line("woundmap", b"-R", b"", b"-Model", b"x"),
        "woundmap_nothing": command_line("woundmap"),
        "twinfold_source": command_line("twinfold", b"-Source", b"Data"),
        "twinfold_blanks": command_line("twinfold", b"-S", b"   "),
        "twinfold_twice": command_line("twinfold", b"-S", b"x.PAK", b"-S", b"y"),
    }


SEEDS = {
    "fuzz_tga_decode": tga_seeds,
    "fuzz_pak_reader": pak_seeds,
    "fuzz_fold": fold_seeds,
    "fuzz_command_line": command_line_seeds,
}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_seeds.py OUTPUT_DIR")
    for target, make in SEEDS.items():
        folder = os.path.join(sys.argv[1], target)
        os.makedirs(folder, exist_ok=True)
        for name, data in make().items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
