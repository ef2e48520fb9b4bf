#include "woundmap/load_image.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "imaging/tga_decode.h"
#include "pak/load_file_chunk.h"
#include "woundmap/messages.h"
#include "woundmap/resource_archive.h"

namespace woundmap {
namespace {

bool LoadMemberBytes(const std::string& member_name, pak::ByteBuffer& loaded) {
    const std::optional<ResourceArchive> archive = s_FindResourceArchive();
    if (!archive)
        return false;
    const pak::PakProblem problem =
        pak::LoadFoundMember(archive->Name, archive->Path, member_name, loaded);
    s_SayLoadProblem(problem);
    return !problem.IsProblem();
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

bool s_DecodeTGA(const std::string& name, pak::ByteBuffer& data, imaging::ImageBuffer& image) {
    const imaging::TgaDecoding decoded =
        imaging::DecodeTGA(std::span<const std::uint8_t>(data.Data.get(), data.Size), image);
    s_SayDecodeProblem(name, decoded.Fault);
    if (decoded.Fault != imaging::TgaFault::NONE)
        return false;
    // Pos is a 32-bit signed field; no caller reads it after a decode, so a
    // position beyond its range is held at the top.
    constexpr std::size_t kTop = std::numeric_limits<std::int32_t>::max();
    data.Pos = static_cast<std::int32_t>(std::min(decoded.End, kTop));
    return true;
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
    const bool decoded = s_DecodeTGA(shown, loaded, image);
    pak::s_FreeBuffer(loaded);
    return decoded;
}

bool LoadImageQuietly(bool from_archive, const std::string& name, imaging::ImageBuffer& image) {
    pak::ByteBuffer loaded;
    std::optional<ResourceArchive> archive;
    if (from_archive && !(archive = FindResourceArchiveQuietly()))
        return false;
    const pak::PakProblem problem =
        from_archive ? pak::LoadFoundMember(archive->Name, archive->Path, name, loaded)
                     : pak::LoadFileChunk(name, "", loaded, nullptr);
    if (problem.IsProblem())
        return false;
    const imaging::TgaDecoding decoded =
        imaging::DecodeTGA(std::span<const std::uint8_t>(loaded.Data.get(), loaded.Size), image);
    pak::s_FreeBuffer(loaded);
    return decoded.Fault == imaging::TgaFault::NONE;
}

}  // namespace woundmap
