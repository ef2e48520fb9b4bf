#!/usr/bin/env python3
"""Writes the benchmark archives for twinfold's fold into a folder, each one
an archive with real folds to make:

  a.pak  6,000 members, 300 MiB in all; a third of them repeat an earlier
         one (same size, same bytes) and the rest have bytes of their own,
         with sizes spread evenly from 1 byte to 100 KiB.
  b.pak  50,000 members of exactly 4 KiB; 80 % of them repeat one of the
         others, which share their first 4,094 bytes and differ in the last
         two (the member's index), so candidates of one size abound.
  d.pak  1,000,000 members of 0 to 32 bytes, drawn from 50,000 distinct
         contents: the cost the fold has per member, time and memory.

Members are stored back to back in directory order, the directory last. The
bytes are pseudo-random from fixed seeds, so every run writes the same files.

usage: make_bench_pak.py FOLDER
"""

import os
import random
import struct
import sys

from pak_layout import PAK_HEADER, pak_entry, pak_header


def member_bytes(seed, size):
    return random.Random(seed).randbytes(size)


def write_archive(path, members):
    """`members` yields (name, bytes) in directory order."""
    directory = []
    with open(path + ".part", "wb") as out:
        out.write(bytes(PAK_HEADER))
        position = PAK_HEADER
        for name, data in members:
            directory.append(pak_entry(name, position, len(data)))
            out.write(data)
            position += len(data)
        out.write(b"".join(directory))
        out.seek(0)
        out.write(pak_header(position, 64 * len(directory)))
    os.replace(path + ".part", path)
    return position - PAK_HEADER


def archive_a_members():
    rng = random.Random(1)
    count, unique = 6000, 4000
    mean = 300 * (1 << 20) // count
    kinds = ["unique"] * unique + ["repeat"] * (count - unique)
    rng.shuffle(kinds)
    kinds.remove("unique")
    kinds.insert(0, "unique")  # a repeat needs an earlier member to repeat
    sizes, seen = [], []
    for i, kind in enumerate(kinds):
        if kind == "unique":
            seen.append(len(sizes))
            sizes.append(rng.randint(1, 2 * mean))
            which = seen[-1]
        else:
            which = rng.choice(seen)
        yield f"bench/a/{i:05d}-{kind}-{which}.bin", member_bytes(1000 + which, sizes[which])


def archive_b_members():
    rng = random.Random(2)
    prefix = member_bytes(2, 4094)
    originals = 10000
    for i in range(50000):
        which = i if i < originals else rng.randrange(originals)
        yield f"bench/b/{i:05d}.bin", prefix + struct.pack(">H", which)


def archive_d_members():
    rng = random.Random(4)
    contents = [member_bytes(5000 + k, k % 33) for k in range(50000)]
    for i in range(1000000):
        yield f"d/{i:07d}", contents[i if i < len(contents) else rng.randrange(len(contents))]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    archives = (("a.pak", archive_a_members()), ("b.pak", archive_b_members()),
                ("d.pak", archive_d_members()))
    for name, members in archives:
        path = os.path.join(folder, name)
        stored = write_archive(path, members)
        print(f"{path}: {os.path.getsize(path)} bytes, {stored} of member data")


if __name__ == "__main__":
    main()
