#include "pak/byte_buffer.h"

namespace pak {

// malloc(0) and calloc(0, 1) may return null; one spare byte keeps "null"
// meaning only "no memory".
ByteBlock AllocateZeroedBlock(std::size_t size) {
    return ByteBlock(static_cast<std::uint8_t*>(std::calloc(size == 0 ? 1 : size, 1)));
}

void s_FreeBuffer(ByteBuffer& buffer) {
    buffer.Data.reset();
    buffer.Size = 0;
    buffer.Pos = 0;
}

}  // namespace pak
