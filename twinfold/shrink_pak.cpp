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

int Shrink(const std::string& name) {
    std::optional<ArchiveImage> image = p_ReadArchive(name);
    if (!image)
        return common::EXIT_WORK_FAILED;
    std::vector<PakChunk>& chunks = image->chunks;
    if (chunks.size() < 2) {
        p_SayCannotShrink(name);
        return common::EXIT_OK;
    }
    if (common::u_IsWriteProtected(image->path)) {
        p_SayReadOnly(name);
        return common::EXIT_WORK_FAILED;
    }

    p_SayComparing(chunks.size());
    FoldChunks(chunks);
    if (image->mapping->LostPages()) {
        p_SayLostPages(name);
        return common::EXIT_WORK_FAILED;
    }

    std::vector<std::uint32_t> old_offsets;
    old_offsets.reserve(chunks.size());
    for (const PakChunk& chunk : chunks)
        old_offsets.push_back(chunk.Offset);
    const std::optional<pak::PakHeader> header = p_LayOutFolded(chunks);
    if (!header) {
        p_SayTooLarge(name);
        return common::EXIT_WORK_FAILED;
    }
    // An archive that is folded already keeps its file, inode and time.
    if (p_IsSameAsRead(*header, chunks, image->header, old_offsets,
                       image->mapping->Bytes().size())) {
        PrintReport(chunks);
        return common::EXIT_OK;
    }
    const int error =
        p_ReplaceFile(image->path, [&](GatherWriter& out) { p_WriteFolded(*header, chunks, out); });
    // Pages the fold never touched are first read by writev, which reports a
    // page lost to a truncation as EFAULT rather than raising SIGBUS.
    if (error == EFAULT || (error != 0 && image->mapping->LostPages())) {
        p_SayLostPages(name);
        return common::EXIT_WORK_FAILED;
    }
    if (error != 0) {
        p_SayCannotWrite(name, error);
        return common::EXIT_WORK_FAILED;
    }
    // Reported once the new archive is in place, so the lines never describe
    // an archive that is not on disk.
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
