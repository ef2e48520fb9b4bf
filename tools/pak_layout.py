"""The PAK archive's layout, for the scripts that write archives: the
12-byte header ("PACK", then the directory's offset and length) and the
64-byte directory entry (a NUL-padded 56-byte name, then the member's offset
and size), every number little-endian. The benchmark data and the tests'
builders write through these."""

import struct

PAK_HEADER = 12
PAK_ENTRY = 64
PAK_NAME = 56


def pak_header(directory_offset, directory_length, signature=b"PACK"):
    return signature + struct.pack("<II", directory_offset, directory_length)


def pak_entry(name, offset, size):
    """A directory entry: the name (bytes or str, which may hold NULs)
    NUL-padded to its field, then the member's offset and size."""
    raw = name.encode() if isinstance(name, str) else name
    assert len(raw) <= PAK_NAME
    return raw.ljust(PAK_NAME, b"\0") + struct.pack("<II", offset, size)
