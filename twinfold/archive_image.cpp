#include "twinfold/archive_image.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "common/console.h"
#include "pak/pak_reader.h"
#include "twinfold/archive_damage.h"
#include "twinfold/shrink_messages.h"

namespace twinfold {
namespace {

constexpr std::string_view PREFIX = "p_ShrinkPAK: ";

// A member's bytes: what the file holds of them; the rest reads as zeros.
MemberBytes ViewMember(std::span<const std::uint8_t> file, const pak::PakEntry& entry) {
    if (entry.Offset >= file.size())
        return MemberBytes{{}, entry.Size};
    const std::size_t held = std::min<std::size_t>(entry.Size, file.size() - entry.Offset);
    return MemberBytes{file.subspan(entry.Offset, held), entry.Size};
}

void BuildChunkTable(ArchiveImage& image) {
    const std::span<const std::uint8_t> file = image.mapping->Bytes();
    const std::uint32_t count = image.header.DictLength / pak::PAK_ENTRY_SIZE;
    image.chunks.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = image.header.DictOffset + std::size_t{i} * pak::PAK_ENTRY_SIZE;
        const pak::PakEntry entry =
            pak::DecodePakEntry(file.subspan(at).first<pak::PAK_ENTRY_SIZE>());
        PakChunk& chunk = image.chunks[i];
        chunk.Name = entry.Name;
        chunk.Offset = entry.Offset;
        chunk.Size = entry.Size;
        chunk.Owner = i;
        chunk.Data = ViewMember(file, entry);
    }
}

}  // namespace

std::optional<ArchiveImage> p_ReadArchive(const std::string& name) {
    const std::optional<pak::PakArchive> archive = pak::PakArchive::Open(name, PREFIX);
    if (!archive)
        return std::nullopt;

    ArchiveImage image;
    image.path = archive->Path();
    image.header = archive->Header();
    // The checks keep the length below 2 GiB and above the header's size.
    int error = 0;
    image.mapping = ArchiveMapping::Map(archive->File().Raw(), archive->Length(), error);
    if (!image.mapping) {
        if (error == ENOMEM) {
            p_SayOutOfMemory(name);
        } else {
            common::u_PrintLine(
                pak::PakProblemMessage(pak::PakProblem::READ_FAILED, PREFIX, name, error));
        }
        return std::nullopt;
    }
    try {
        BuildChunkTable(image);
    } catch (const std::bad_alloc&) {
        p_SayOutOfMemory(name);
        return std::nullopt;
    }
    const ArchiveDamage damage = p_FindDamage(image.chunks, archive->Length());
    if (damage.kind == ArchiveDamage::Kind::MEMBER_OUTSIDE) {
        p_SayMemberOutside(name, pak::DisplayName(image.chunks[damage.member].Name));
        return std::nullopt;
    }
    if (damage.kind == ArchiveDamage::Kind::OVERLAPPING) {
        p_SayOverlapping(name);
        return std::nullopt;
    }
    return image;
}

}  // namespace twinfold
