"""twinfold on archives whose directory lies: members outside the file, in
every form, members that overlap, and one stretch of bytes named by many
entries. Each layout is either folded exactly as the format defines or
refused with one line, exit status 1 and the archive byte for byte as it
was; none of them takes long, whatever its entries claim."""

import os
import random

import harness
from skin_files import PAK_ENTRY, PAK_HEADER, pak_entry, pak_header
from test_twinfold import fold_reference

ARCHIVE = "h.pak"


def layout(data, entries):
    """Header, `data` from position 12, then the directory of `entries`:
    (name, offset, size) with the offset as stored, whatever it points at."""
    directory = b"".join(pak_entry(name, offset, size) for name, offset, size in entries)
    return pak_header(PAK_HEADER + len(data), len(directory)) + data + directory


def file_length(data, count):
    return PAK_HEADER + len(data) + count * PAK_ENTRY


def outside(member):
    return (1, b"p_ShrinkPAK: 'h.pak' is damaged: member \"%s\" lies outside the file\n"
            % member.encode())


OVERLAPPING = (1, b"p_ShrinkPAK: 'h.pak' is damaged: its members overlap too much to be compared\n")
FOLDED = "folded"

DATA = b"0123456789abcdef"
END = file_length(DATA, 2)  # the length of every two-entry archive of DATA


def small_cases():
    """(what, archive, expected): expected is FOLDED (as the format defines)
    or (status, report)."""
    return [
        ("offset past the end", layout(DATA, [("a", 12, 4), ("far", END + 10, 5)]),
         outside("far")),
        ("offset at the end", layout(DATA, [("a", 12, 4), ("at end", END, 1)]), outside("at end")),
        ("end one byte past the end", layout(DATA, [("a", 12, 4), ("long", END - 4, 5)]),
         outside("long")),
        ("a negative offset", layout(DATA, [("neg", 0xFFFFFFF0, 16), ("b", 12, 4)]),
         outside("neg")),
        ("offset plus size wraps past 4 GiB", layout(DATA, [("a", 12, 4), ("wrap", 16, 0xFFFFFFF4)]),
         outside("wrap")),
        ("a size of 4 GiB - 1", layout(DATA, [("a", 12, 4), ("huge", 12, 0xFFFFFFFF)]),
         outside("huge")),
        ("the first of two outside is named",
         layout(DATA, [("in", 12, 4), ("out1", 20, 400), ("out2", 900, 1)]), outside("out1")),
        ("a single member outside is damage, not a single member",
         layout(DATA, [("alone", 12, 400)]), outside("alone")),
        ("size 0 is never outside", layout(DATA, [("e1", 0xFFFFFFFF, 0), ("e2", END + 1, 0)]),
         FOLDED),
        ("a member ending on the last byte of the file",
         layout(DATA, [("a", 12, 4), ("last", END - 4, 4)]), FOLDED),
        ("entries naming the same bytes",
         layout(DATA, [("a", 12, 8), ("b", 12, 8), ("c", 20, 8), ("d", 12, 8)]), FOLDED),
        ("members overlapping by half", layout(DATA, [("a", 12, 8), ("b", 16, 8), ("c", 16, 8)]),
         FOLDED),
        ("a member inside another", layout(DATA, [("whole", 12, 16), ("part", 14, 4)]), FOLDED),
    ]


class TwinfoldHostileTest(harness.ScratchTestCase):

    def fold(self, *extra):
        status, output = self.run_tool("twinfold", "-Source", "h", *extra, timeout=60)
        # The banner ends with a blank line; the report follows it.
        return status, output[output.find(b"\n\n") + 2:]

    def assert_result(self, archive, expected):
        self.write(ARCHIVE, archive)
        # A listing reads and refuses exactly as the fold does, writing nothing.
        listed = self.fold("-List")
        self.assertEqual(listed, (0, fold_reference(archive, listed=True)[0])
                         if expected == FOLDED else expected)
        self.assertEqual(self.read(ARCHIVE), archive)
        if expected == FOLDED:
            report, folded = fold_reference(archive)
            self.assertEqual(self.fold(), (0, report))
            self.assertEqual(self.read(ARCHIVE), folded)
        else:
            self.assertEqual(self.fold(), expected)
            self.assertEqual(self.read(ARCHIVE), archive)
        self.assertEqual(os.listdir(self.dir), [ARCHIVE])

    def test_small_layouts(self):
        for what, archive, expected in small_cases():
            with self.subTest(what):
                self.assert_result(archive, expected)

    def test_one_stretch_named_by_many_entries_is_read_once(self):
        # 60,000 entries naming the same 2 MiB: compared in full they would
        # be 240 GiB of reading.
        member = random.Random(9).randbytes(2 << 20)
        count = 60_000
        archive = layout(member, [("m%d" % i, PAK_HEADER, len(member)) for i in range(count)])
        self.write(ARCHIVE, archive)
        lines = [b"Comparing %dfiles..." % count, b'Chunk[0]: "m0" UNIQUE']
        lines += [b'Chunk[%d]: "m%d" COPY' % (i, i) for i in range(1, count)]
        lines.append(b"Folded %d of %d members: %d -> %d bytes, 0 saved "
                     b"(already folded, nothing written)" % (count - 1, count, len(archive),
                                                              len(archive)))
        status, report = self.fold()
        self.assertEqual(status, 0)
        self.assertEqual(report, b"".join(line + b"\n" for line in lines))
        # Already folded: the same bytes, so the file is left as it was.
        self.assertEqual(self.read(ARCHIVE), archive)

    def test_heavily_overlapping_members_are_refused_at_once(self):
        # 60,000 members of one size, each starting a byte after the last:
        # hashing them would read 120 GiB from an archive of 6 MiB.
        data = random.Random(3).randbytes(2 << 20)
        count = 60_000
        size = len(data) - count
        archive = layout(data, [("o%d" % i, PAK_HEADER + i, size) for i in range(count)])
        self.assert_result(archive, OVERLAPPING)


if __name__ == "__main__":
    harness.main()
