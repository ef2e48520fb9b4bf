#pragma once
// A block of bytes with a read position: what LoadFileChunk fills and the
// TGA decoder consumes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace pak {

// Blocks come from malloc/calloc so that a large zero-filled block costs no
// memory until it is written to (calloc takes fresh pages as they are).
struct FreeBlock {
    void operator()(std::uint8_t* block) const noexcept { std::free(block); }
};
using ByteBlock = std::unique_ptr<std::uint8_t[], FreeBlock>;

// A block of `size` bytes set to zero; null when the memory cannot be had.
// A block of 0 bytes is a valid, non-null block.
ByteBlock AllocateZeroedBlock(std::size_t size);

struct ByteBuffer {
    std::uint32_t Size = 0;  // bytes in Data
    std::int32_t Pos = 0;    // index in Data of the next byte to consume
    ByteBlock Data;          // none when the buffer is empty
};

// Releases Data and sets Size and Pos to 0; an empty buffer stays as it is.
void s_FreeBuffer(ByteBuffer& buffer);

}  // namespace pak
