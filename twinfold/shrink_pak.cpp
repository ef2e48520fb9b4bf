#include "twinfold/shrink_pak.h"

#include <cerrno>
#include <new>
#include <optional>
#include <string_view>

#include "common/console.h"
#include "common/exit_status.h"
#include "common/files.h"
#include "twinfold/archive_image.h"
#include "twinfold/atomic_rewrite.h"
#include "twinfold/fold.h"
#include "twinfold/folded_layout.h"
#include "twinfold/shrink_messages.h"

namespace twinfold {
namespace {

std::string ReportLine(std::uint32_t index, const PakChunk& chunk) {
    std::string line = "Chunk[";
    line += std::to_string(index);
    line += "]: \"";
    line += pak::DisplayName(chunk.Name);
    line += '"';
    line += chunk.IsUnique(index) ? " UNIQUE" : " COPY";
    return line;
}

void PrintReport(const std::vector<PakChunk>& chunks) {
    for (std::uint32_t i = 0; i < chunks.size(); ++i)
        common::u_PrintLine(ReportLine(i, chunks[i]));
}

void FoldChunks(std::vector<PakChunk>& chunks) {
    std::vector<MemberBytes> members;
    members.reserve(chunks.size());
    for (const PakChunk& chunk : chunks)
        members.push_back(chunk.Data);
    const std::vector<std::uint32_t> owners = p_FindOwners(members);
    for (std::size_t i = 0; i < chunks.size(); ++i)
        chunks[i].Owner = owners[i];
}

std::vector<std::uint32_t> Offsets(const std::vector<PakChunk>& chunks) {
    std::vector<std::uint32_t> offsets;
    offsets.reserve(chunks.size());
    for (const PakChunk& chunk : chunks)
        offsets.push_back(chunk.Offset);
    return offsets;
}

int Rewrite(const HeldArchive& archive, const ArchiveImage& image, const pak::PakHeader& header,
            const std::string& name) {
    const ReplaceResult result = p_ReplaceFile(
        archive, [&](GatherWriter& out) { p_WriteFolded(header, image.chunks, out); });
    if (result.kind == ReplaceResult::Kind::CHANGED) {
        p_SayChanged(name);
        return common::EXIT_WORK_FAILED;
    }
    // Pages the fold never touched are first read by writev, which reports a
    // page lost to a truncation as EFAULT rather than raising SIGBUS.
    if (result.kind == ReplaceResult::Kind::FAILED &&
        (result.error == EFAULT || image.mapping->LostPages())) {
        p_SayLostPages(name);
        return common::EXIT_WORK_FAILED;
    }
    if (result.kind == ReplaceResult::Kind::FAILED) {
        p_SayCannotWrite(name, result.error);
        return common::EXIT_WORK_FAILED;
    }
    // Reported once the new archive is in place, so the lines never describe
    // an archive that is not on disk.
    PrintReport(image.chunks);
    return common::EXIT_OK;
}

int Shrink(const std::string& name) {
    // Held, and locked, until the new archive is in place.
    const std::optional<HeldArchive> archive = p_HoldArchive(name);
    if (!archive)
        return common::EXIT_WORK_FAILED;
    std::optional<ArchiveImage> image = p_ReadArchive(*archive, name);
    if (!image)
        return common::EXIT_WORK_FAILED;
    std::vector<PakChunk>& chunks = image->chunks;
    if (chunks.size() < 2) {
        p_SayCannotShrink(name);
        return common::EXIT_OK;
    }
    if (common::u_IsWriteProtected(archive->Path())) {
        p_SayReadOnly(name);
        return common::EXIT_WORK_FAILED;
    }

    p_SayComparing(chunks.size());
    FoldChunks(chunks);
    if (image->mapping->LostPages()) {
        p_SayLostPages(name);
        return common::EXIT_WORK_FAILED;
    }

    const std::vector<std::uint32_t> old_offsets = Offsets(chunks);
    const std::optional<pak::PakHeader> header = p_LayOutFolded(chunks);
    if (!header) {
        p_SayTooLarge(name);
        return common::EXIT_WORK_FAILED;
    }
    if (!p_IsSameAsRead(*header, chunks, image->header, old_offsets,
                        image->mapping->Bytes().size()))
        return Rewrite(*archive, *image, *header, name);
    // Folded already: nothing is written, so the file keeps its inode and
    // time; the report stands only if the file is still the one read.
    if (!archive->StillAsRead()) {
        p_SayChanged(name);
        return common::EXIT_WORK_FAILED;
    }
    PrintReport(chunks);
    return common::EXIT_OK;
}

}  // namespace

int p_ShrinkPAK(const std::string& name) {
    try {
        return Shrink(name);
    } catch (const std::bad_alloc&) {
        // Nothing has been replaced: the rewrite renames only a whole file.
        p_SayOutOfMemory(name);
        return common::EXIT_WORK_FAILED;
    }
}

}  // namespace twinfold
