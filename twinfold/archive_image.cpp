/*
 * Brings an archive into memory in two calls: p_HoldArchive finds and opens the file, then
 * p_ReadArchive checks its header, maps it, builds the chunk table and looks for damage. Small
 * members are copied only after the damage check has passed. Failures, including running out of
 * memory while the tables are built, come back as an ArchiveProblem. The image is assembled in a
 * local and handed over only when complete.
 */
#include "twinfold/archive_image.h"

#include <algorithm>
#include <array>
#include <new>

#include "common/ascii_text.h"
#include "common/files.h"
#include "pak/pak_reader.h"
#include "twinfold/archive_damage.h"
#include "twinfold/small_members.h"

namespace twinfold {
namespace {

// A member's bytes, as far as the file holds them: a member that reaches
// past its end is refused (p_FindDamage) before any is read.
MemberBytes ViewMember(std::span<const std::uint8_t> file, const pak::PakEntry& entry,
                       ReadBudget& budget) {
    // Tested first because the subtraction below would wrap for an offset past the end.
    if (entry.Offset >= file.size())
        return MemberBytes{{}, &budget};
    // In a file of 1000 bytes, offset 900 and size 300 give a view of 100 bytes. The chunk's own
    // Size stays 300, which is how p_FindDamage still notices the overrun.
    const std::size_t held = std::min<std::size_t>(entry.Size, file.size() - entry.Offset);
    return MemberBytes{file.subspan(entry.Offset, held), &budget};
}

ArchiveProblem Problem(ArchiveProblem::Kind what, const std::string& name) {
    ArchiveProblem problem;
    problem.What = what;
    problem.Name = name;
    return problem;
}

ArchiveProblem PakProblem(pak::PakFault fault, const std::string& name,
                          platform::SystemError error = {}) {
    ArchiveProblem problem = Problem(ArchiveProblem::Kind::PAK, name);
    problem.Fault = fault;
    problem.Error = error;
    return problem;
}

// Directory entries read between two releases of the image's pages: 8 MiB.
constexpr std::uint32_t ENTRIES_PER_RELEASE = (std::uint32_t{8} << 20) / pak::PAK_ENTRY_SIZE;

// Needs Mapping, Header and Budget set, and a directory that lies within the mapping: entries are
// cut out here without a range check.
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
        // Each chunk starts as its own owner.
        chunk.Owner = i;
        chunk.Data = ViewMember(file, entry, *image.Budget);
        // The directory is read once, front to back; what is behind need
        // not stay in memory beside the table.
        if ((i + 1) % ENTRIES_PER_RELEASE == 0)
            image.Mapping->Release();
    }
}

}  // namespace

ArchiveProblem p_HoldArchive(const std::string& name, ArchiveUse use,
                             std::optional<HeldArchive>& archive) {
    common::FileLookup lookup = common::u_LookUpFile(name);
    // A clash is reported before the path is looked at. Up to here problems carry the typed name
    // in lower case, from here on the path that was found.
    if (!lookup.Clashing.empty()) {
        ArchiveProblem clash = PakProblem(pak::PakFault::NAME_CLASH, common::u_LowerAscii(name));
        clash.Clashing = std::move(lookup.Clashing);
        return clash;
    }
    const std::string& path = lookup.Path;
    if (path.empty())
        return PakProblem(pak::PakFault::NOT_FOUND, common::u_LowerAscii(name));
    platform::SystemError error;
    switch (HeldArchive::Open(path, use, archive, error)) {
        case HeldArchive::Problem::NONE:
            return {};
        case HeldArchive::Problem::NOT_FOUND:
            return PakProblem(pak::PakFault::NOT_FOUND, path);
        case HeldArchive::Problem::NO_HANDLE:
            return PakProblem(pak::PakFault::NO_HANDLE, path);
        case HeldArchive::Problem::CANNOT_READ:
            return PakProblem(pak::PakFault::READ_FAILED, path, error);
        case HeldArchive::Problem::IN_USE:
            return Problem(ArchiveProblem::Kind::IN_USE, path);
    }
    return {};
}

ArchiveProblem p_ReadArchive(const HeldArchive& archive, std::optional<ArchiveImage>& read) {
    const std::string& name = archive.Path();
    // The same recorded length serves the header check, the mapping and the damage check, so all
    // three judge the same extent.
    const std::uint64_t length = archive.Version().Length;
    std::array<std::uint8_t, pak::PAK_HEADER_SIZE> head{};
    // A file shorter than a header is not read; `head` stays zeroed and CheckPakFile gets the true
    // length to judge by.
    if (length >= pak::PAK_HEADER_SIZE) {
        const platform::ReadResult result = archive.File().ReadAt(0, head);
        if (result.Error)
            return PakProblem(pak::PakFault::READ_FAILED, name, result.Error);
    }
    ArchiveImage image;
    image.Header = pak::DecodePakHeader(head);
    if (const pak::PakFault fault = pak::CheckPakFile(length, image.Header);
        fault != pak::PakFault::NONE)
        return PakProblem(fault, name);
    // The checks keep the length below 2 GiB and above the header's size.
    platform::SystemError error;
    image.Mapping = ArchiveMapping::Map(archive.File(), length, error);
    if (!image.Mapping) {
        if (error == platform::ErrorKind::NO_MEMORY)
            return Problem(ArchiveProblem::Kind::NO_MEMORY, name);
        return PakProblem(pak::PakFault::READ_FAILED, name, error);
    }
    try {
        // The budget must exist before the table, because every member's view stores a pointer to
        // it.
        image.Budget = std::make_unique<ReadBudget>(*image.Mapping);
        BuildChunkTable(image);
        // The directory is in the table now; its pages (64 bytes a member)
        // need not stay.
        image.Mapping->Release();
    } catch (const std::bad_alloc&) {
        return Problem(ArchiveProblem::Kind::NO_MEMORY, name);
    }
    // Works from the table's offsets and sizes alone, so no member's bytes are read before the
    // archive has passed.
    const ArchiveDamage damage = p_FindDamage(image.Chunks, length);
    if (damage.What == ArchiveDamage::Kind::MEMBER_OUTSIDE) {
        ArchiveProblem problem = Problem(ArchiveProblem::Kind::MEMBER_OUTSIDE, name);
        problem.Member = pak::DisplayName(image.Chunks[damage.Member].Name);
        return problem;
    }
    if (damage.What == ArchiveDamage::Kind::OVERLAPPING)
        return Problem(ArchiveProblem::Kind::OVERLAPPING, name);
    try {
        // Copying the small members touches pages all over the mapping, hence another release
        // afterwards.
        p_KeepSmallMembers(image.Chunks, image.SmallMembers);
        image.Mapping->Release();
    } catch (const std::bad_alloc&) {
        return Problem(ArchiveProblem::Kind::NO_MEMORY, name);
    }
    // Moving keeps the views valid: mapping and budget sit behind unique_ptr, and a moved vector
    // keeps its buffer, so nothing the chunks point to changes address.
    read = std::move(image);
    return {};
}

}  // namespace twinfold
