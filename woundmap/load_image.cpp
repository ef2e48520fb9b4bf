#include "woundmap/load_image.h"

#include <span>

#include "imaging/tga_decode.h"
#include "pak/byte_buffer.h"
#include "pak/load_file_chunk.h"
#include "woundmap/skin_names.h"

namespace woundmap {

bool s_LoadImage(bool from_archive, const std::string& name, imaging::ImageBuffer& image) {
    pak::ByteBuffer loaded;
    const bool have_bytes = from_archive
                                ? pak::s_LoadFileChunk(std::string(RESOURCE_ARCHIVE), name, loaded)
                                : pak::s_LoadFileChunk(name, "", loaded);
    if (!have_bytes)
        return false;
    const bool decoded = imaging::s_DecodeTGA(
        std::span<const std::uint8_t>(loaded.Data.get(), loaded.Size), loaded.Pos, image);
    pak::s_FreeBuffer(loaded);
    return decoded;
}

}  // namespace woundmap
