#include "woundmap/load_image.h"

#include <optional>

#include "imaging/tga_decode.h"
#include "pak/load_file_chunk.h"
#include "woundmap/messages.h"
#include "woundmap/resource_archive.h"

namespace woundmap {
namespace {

bool LoadMemberBytes(const std::string& member_name, pak::ByteBuffer& loaded) {
    const std::optional<std::string> archive = s_FindResourceArchive();
    return archive && s_LoadFileChunk(*archive, member_name, loaded);
}

}  // namespace

bool s_LoadFileChunk(const std::string& file_name, const std::string& member_name,
                     pak::ByteBuffer& buffer, std::string* found) {
    const pak::PakProblem problem = pak::LoadFileChunk(file_name, member_name, buffer, found);
    s_SayLoadProblem(problem);
    return !problem.IsProblem();
}

bool s_LoadFileChunk(const std::string& file_name, const std::string& member_name,
                     pak::ByteBuffer& buffer) {
    return s_LoadFileChunk(file_name, member_name, buffer, nullptr);
}

bool s_DecodeTGA(const std::string& name, std::span<const std::uint8_t> data, std::int32_t& pos,
                 imaging::ImageBuffer& image) {
    const imaging::TgaFault fault = imaging::DecodeTGA(data, pos, image);
    s_SayDecodeProblem(name, fault);
    return fault == imaging::TgaFault::NONE;
}

bool s_LoadImage(bool from_archive, const std::string& name, imaging::ImageBuffer& image) {
    pak::ByteBuffer loaded;
    // A member is named as asked for; a file as it was found, which may
    // differ from the name in letter case.
    std::string shown = name;
    const bool have_bytes =
        from_archive ? LoadMemberBytes(name, loaded) : s_LoadFileChunk(name, "", loaded, &shown);
    if (!have_bytes)
        return false;
    const bool decoded = s_DecodeTGA(
        shown, std::span<const std::uint8_t>(loaded.Data.get(), loaded.Size), loaded.Pos, image);
    pak::s_FreeBuffer(loaded);
    return decoded;
}

}  // namespace woundmap
