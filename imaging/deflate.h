#pragma once
// Compression for the PNG writer: a zlib stream (RFC 1950) holding one
// deflate block (RFC 1951) with the fixed Huffman codes, repeats of three
// bytes or more within the last 32 KiB sent as back-references. Simple and
// fast, and every inflater reads it; it does not aim at the smallest file.

#include <cstdint>
#include <span>
#include <vector>

namespace imaging {

// The whole stream: the two header bytes, the block, and the Adler-32 of
// the bytes. The same bytes always give the same stream. Throws
// std::bad_alloc when the memory cannot be had.
std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes);

}  // namespace imaging
