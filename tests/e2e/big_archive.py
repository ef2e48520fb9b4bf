"""A generator of large PAK archives full of repeated members, for the tests
that interrupt twinfold's rewrite. Besides writing the archive it works out,
from the file format alone, the archive that folding it must produce, and
returns the hashes of both, so a test can tell the old archive from the new
one without keeping either in memory."""

import hashlib
import random
import struct

from skin_files import PAK_HEADER, pak_entry, pak_header

STAMP = 8  # every member that is meant to be unique starts with its own index


class BigArchive:
    """The plan of one archive: for each member its name, its size and the
    index of the member whose bytes it repeats (its own index when it is
    the first with its bytes)."""

    def __init__(self, total_bytes, seed=1, copy_share=0.3, largest=2 << 20):
        rng = random.Random(seed)
        # Members are slices of one random block, told apart by their stamp.
        self.block = rng.randbytes(2 * largest)
        self.members = []
        stored = 0
        while stored < total_bytes:
            index = len(self.members)
            name = b"data/member%05d.bin" % index
            if index and rng.random() < copy_share:
                source = self.members[rng.randrange(index)][2]
                size = self.members[source][1]
            elif rng.random() < 0.02:
                source, size = index, 0
            else:
                source, size = index, rng.randrange(STAMP, largest)
            self.members.append((name, size, source))
            stored += size
        self.owners = self._owners()

    def body(self, source):
        """The bytes of the member planned as `source`."""
        size = self.members[source][1]
        if size == 0:
            return b""
        start = (source * 7919) % (len(self.block) - size)
        return struct.pack("<Q", source) + self.block[start:start + size - STAMP]

    def _owners(self):
        """The first member with identical bytes, for every member. Planned
        copies share their source's bytes; stamped members never repeat one
        another; every empty member repeats the first empty one."""
        first = {}
        owners = []
        for index, (_, size, source) in enumerate(self.members):
            key = ("empty",) if size == 0 else (size, source)
            owners.append(first.setdefault(key, index))
        return owners

    def _directory(self, offsets):
        return b"".join(pak_entry(name, offset, size)
                        for (name, size, _), offset in zip(self.members, offsets))

    def write(self, path):
        """Writes the archive (every member stored in full, the directory at
        the end) and returns its SHA-256 hex digest."""
        digest = hashlib.sha256()
        offsets = []
        position = PAK_HEADER
        for _, size, _ in self.members:
            offsets.append(position)
            position += size
        directory = self._directory(offsets)
        with open(path, "wb") as out:
            def put(data):
                out.write(data)
                digest.update(data)
            put(pak_header(position, len(directory)))
            for _, _, source in self.members:
                put(self.body(source))
            put(directory)
        return digest.hexdigest()

    def folded_digest(self):
        """SHA-256 hex digest and length of the archive that folding this one
        must give: the header, each unique member's bytes in directory order,
        then the directory with the copies pointing at their owners."""
        digest = hashlib.sha256()
        offsets = []
        position = PAK_HEADER
        for index, (_, size, _) in enumerate(self.members):
            if self.owners[index] == index:
                offsets.append(position)
                position += size
            else:
                offsets.append(offsets[self.owners[index]])
        directory = self._directory(offsets)
        digest.update(pak_header(position, len(directory)))
        for index, (_, _, source) in enumerate(self.members):
            if self.owners[index] == index:
                digest.update(self.body(source))
        digest.update(directory)
        return digest.hexdigest(), position + len(directory)


def file_digest(path):
    with open(path, "rb") as f:
        return hashlib.file_digest(f, "sha256").hexdigest()
