#include "woundmap/load_image.h"

#include <optional>
#include <span>

#include "imaging/tga_decode.h"
#include "pak/byte_buffer.h"
#include "pak/load_file_chunk.h"
#include "woundmap/resource_archive.h"

namespace woundmap {
namespace {

bool LoadMemberBytes(const std::string& member_name, pak::ByteBuffer& loaded) {
    const std::optional<std::string> archive = s_FindResourceArchive();
    return archive && pak::s_LoadFileChunk(*archive, member_name, loaded);
}

}  // namespace

bool s_LoadImage(bool from_archive, const std::string& name, imaging::ImageBuffer& image) {
    pak::ByteBuffer loaded;
    const bool have_bytes =
        from_archive ? LoadMemberBytes(name, loaded) : pak::s_LoadFileChunk(name, "", loaded);
    if (!have_bytes)
        return false;
    const bool decoded = imaging::s_DecodeTGA(
        std::span<const std::uint8_t>(loaded.Data.get(), loaded.Size), loaded.Pos, image);
    pak::s_FreeBuffer(loaded);
    return decoded;
}

}  // namespace woundmap
