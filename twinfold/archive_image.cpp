#include "twinfold/archive_image.h"

#include <algorithm>
#include <array>
#include <new>

#include "pak/pak_reader.h"
#include "twinfold/archive_damage.h"
#include "twinfold/messages.h"

namespace twinfold {
namespace {

// A member's bytes: what the file holds of them; the rest reads as zeros.
MemberBytes ViewMember(std::span<const std::uint8_t> file, const pak::PakEntry& entry,
                       ReadBudget& budget) {
    if (entry.Offset >= file.size())
        return MemberBytes{{}, entry.Size, &budget};
    const std::size_t held = std::min<std::size_t>(entry.Size, file.size() - entry.Offset);
    return MemberBytes{file.subspan(entry.Offset, held), entry.Size, &budget};
}

void SayProblem(pak::PakFault fault, const std::string& name, platform::SystemError error = {}) {
    p_SayArchiveProblem({fault, name, error});
}

void BuildChunkTable(ArchiveImage& image) {
    const std::span<const std::uint8_t> file = image.Mapping->Bytes();
    const std::uint32_t count = image.Header.DictLength / pak::PAK_ENTRY_SIZE;
    image.Chunks.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = image.Header.DictOffset + std::size_t{i} * pak::PAK_ENTRY_SIZE;
        const pak::PakEntry entry =
            pak::DecodePakEntry(file.subspan(at).first<pak::PAK_ENTRY_SIZE>());
        PakChunk& chunk = image.Chunks[i];
        chunk.Name = entry.Name;
        chunk.Offset = entry.Offset;
        chunk.Size = entry.Size;
        chunk.Owner = i;
        chunk.Data = ViewMember(file, entry, *image.Budget);
    }
}

}  // namespace

std::optional<HeldArchive> p_HoldArchive(const std::string& name) {
    std::optional<HeldArchive> archive;
    platform::SystemError error;
    switch (HeldArchive::Open(name, archive, error)) {
        case HeldArchive::Problem::NONE:
            return archive;
        case HeldArchive::Problem::NOT_FOUND:
            SayProblem(pak::PakFault::NOT_FOUND, name);
            break;
        case HeldArchive::Problem::NO_HANDLE:
            SayProblem(pak::PakFault::NO_HANDLE, name);
            break;
        case HeldArchive::Problem::CANNOT_READ:
            SayProblem(pak::PakFault::READ_FAILED, name, error);
            break;
        case HeldArchive::Problem::IN_USE:
            p_SayInUse(name);
            break;
    }
    return std::nullopt;
}

std::optional<ArchiveImage> p_ReadArchive(const HeldArchive& archive, const std::string& name) {
    const std::uint64_t length = archive.Version().Length;
    std::array<std::uint8_t, pak::PAK_HEADER_SIZE> head{};
    if (length >= pak::PAK_HEADER_SIZE) {
        const platform::ReadResult read = archive.File().ReadAt(0, head);
        if (read.Error) {
            SayProblem(pak::PakFault::READ_FAILED, name, read.Error);
            return std::nullopt;
        }
    }
    ArchiveImage image;
    image.Header = pak::DecodePakHeader(head);
    if (const pak::PakFault fault = pak::CheckPakFile(length, image.Header);
        fault != pak::PakFault::NONE) {
        SayProblem(fault, name);
        return std::nullopt;
    }
    // The checks keep the length below 2 GiB and above the header's size.
    platform::SystemError error;
    image.Mapping = ArchiveMapping::Map(archive.File(), length, error);
    if (!image.Mapping) {
        if (error == platform::ErrorKind::NO_MEMORY)
            p_SayOutOfMemory(name);
        else
            SayProblem(pak::PakFault::READ_FAILED, name, error);
        return std::nullopt;
    }
    try {
        image.Budget = std::make_unique<ReadBudget>(*image.Mapping);
        BuildChunkTable(image);
        // The directory is in the table now; its pages (64 bytes a member)
        // need not stay.
        image.Mapping->Release();
    } catch (const std::bad_alloc&) {
        p_SayOutOfMemory(name);
        return std::nullopt;
    }
    const ArchiveDamage damage = p_FindDamage(image.Chunks, length);
    if (damage.What == ArchiveDamage::Kind::MEMBER_OUTSIDE) {
        p_SayMemberOutside(name, pak::DisplayName(image.Chunks[damage.Member].Name));
        return std::nullopt;
    }
    if (damage.What == ArchiveDamage::Kind::OVERLAPPING) {
        p_SayOverlapping(name);
        return std::nullopt;
    }
    return image;
}

}  // namespace twinfold
