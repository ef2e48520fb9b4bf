#include "twinfold/shrink_pak.h"

#include <new>
#include <optional>
#include <string_view>

#include "common/console.h"
#include "common/exit_status.h"
#include "common/files.h"
#include "twinfold/archive_folder.h"
#include "twinfold/archive_image.h"
#include "twinfold/atomic_rewrite.h"
#include "twinfold/fold.h"
#include "twinfold/folded_layout.h"
#include "twinfold/messages.h"

namespace twinfold {
namespace {

void PrintReport(const std::vector<PakChunk>& chunks) {
    // One line per member: off a terminal, thousands of lines in a few writes.
    const common::GatheredLines gathered;
    for (std::uint32_t i = 0; i < chunks.size(); ++i)
        p_SayMember(i, pak::DisplayNameView(chunks[i].Name), chunks[i].IsUnique(i));
}

void FoldChunks(std::vector<PakChunk>& chunks) {
    const std::vector<std::uint32_t> owners = p_FindOwners(std::span<const PakChunk>(chunks));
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

int Rewrite(HeldArchive& archive, const ArchiveImage& image, const pak::PakHeader& header,
            const std::string& name, const FoldSummary& summary) {
    const ReplaceResult result = p_ReplaceFile(archive, [&](GatherWriter& out) {
        // Member bytes go from the archive file to the new one directly.
        out.CopyFrom(archive.File(), image.Mapping->Bytes());
        p_WriteFolded(header, image.Chunks, out);
    });
    if (result.What == ReplaceResult::Kind::CHANGED) {
        p_SayChanged(name);
        return common::EXIT_WORK_FAILED;
    }
    if (result.What == ReplaceResult::Kind::FOLDER_NOT_WRITABLE) {
        p_SayFolderNotWritable(name, p_ArchiveFolderName(archive.Path()));
        return common::EXIT_WORK_FAILED;
    }
    // Pages the fold never touched are first read by writev, which reports a
    // page lost to a truncation as lost pages rather than raising SIGBUS.
    if (result.What == ReplaceResult::Kind::FAILED &&
        (result.Error == platform::ErrorKind::LOST_PAGES || image.Mapping->LostPages())) {
        p_SayLostPages(name);
        return common::EXIT_WORK_FAILED;
    }
    // Another program opened the archive between the check at the start
    // and the replace (Windows replaces no open file).
    if (result.What == ReplaceResult::Kind::FAILED && result.Error == platform::ErrorKind::IN_USE) {
        p_SayInUse(name);
        return common::EXIT_WORK_FAILED;
    }
    if (result.What == ReplaceResult::Kind::FAILED) {
        p_SayCannotWrite(name, result.Error);
        return common::EXIT_WORK_FAILED;
    }
    // Reported once the new archive is in place, so the lines never describe
    // an archive that is not on disk.
    PrintReport(image.Chunks);
    p_SaySummary(summary, SummaryKind::FOLDED);
    return common::EXIT_OK;
}

FoldSummary Summarize(const std::vector<PakChunk>& chunks, const pak::PakHeader& folded,
                      std::uint64_t length_read) {
    FoldSummary summary;
    summary.Members = chunks.size();
    for (std::uint32_t i = 0; i < chunks.size(); ++i)
        summary.Copies += chunks[i].IsUnique(i) ? 0 : 1;
    summary.BytesBefore = length_read;
    summary.BytesAfter = std::uint64_t{folded.DictOffset} + folded.DictLength;
    return summary;
}

// Nothing is written, so the file keeps its bytes, inode and times; the
// report stands only if the file is still the one read.
int ReportUnwritten(const HeldArchive& archive, const std::vector<PakChunk>& chunks,
                    const std::string& name, const FoldSummary& summary, SummaryKind kind) {
    if (!archive.StillAsRead()) {
        p_SayChanged(name);
        return common::EXIT_WORK_FAILED;
    }
    PrintReport(chunks);
    p_SaySummary(summary, kind);
    return common::EXIT_OK;
}

// Says the problem, if there is one; true when there is.
bool SaidProblem(const ArchiveProblem& problem) {
    p_SayReadProblem(problem);
    return problem.IsProblem();
}

int Shrink(const std::string& typed_name, ShrinkMode mode) {
    // Held, and locked, until the new archive takes its name.
    std::optional<HeldArchive> archive;
    const ArchiveUse use = mode == ShrinkMode::LIST ? ArchiveUse::LIST : ArchiveUse::FOLD;
    if (SaidProblem(p_HoldArchive(typed_name, use, archive)))
        return common::EXIT_WORK_FAILED;
    std::optional<ArchiveImage> image;
    if (SaidProblem(p_ReadArchive(*archive, image)))
        return common::EXIT_WORK_FAILED;
    // The lines name the archive as it was found.
    const std::string& name = archive->Path();
    std::vector<PakChunk>& chunks = image->Chunks;
    if (chunks.size() < 2) {
        p_SayCannotShrink(name);
        return common::EXIT_OK;
    }
    // A listing writes nothing, so a write-protected archive may be listed.
    if (mode == ShrinkMode::REWRITE && common::u_IsWriteProtected(archive->Path())) {
        p_SayReadOnly(name);
        return common::EXIT_WORK_FAILED;
    }

    p_SayComparing(chunks.size());
    FoldChunks(chunks);
    if (image->Mapping->LostPages()) {
        p_SayLostPages(name);
        return common::EXIT_WORK_FAILED;
    }

    const std::vector<std::uint32_t> old_offsets = Offsets(chunks);
    const std::optional<pak::PakHeader> header = p_LayOutFolded(chunks);
    if (!header) {
        p_SayTooLarge(name);
        return common::EXIT_WORK_FAILED;
    }
    const std::uint64_t length_read = image->Mapping->Bytes().size();
    const FoldSummary summary = Summarize(chunks, *header, length_read);
    // Members that overlapped can make the folded layout longer than the
    // file; a fold never makes an archive longer.
    if (summary.BytesAfter > summary.BytesBefore)
        return ReportUnwritten(*archive, chunks, name, summary, SummaryKind::LONGER);
    if (mode == ShrinkMode::LIST)
        return ReportUnwritten(*archive, chunks, name, summary, SummaryKind::LISTED);
    if (p_IsSameAsRead(*header, chunks, image->Header, old_offsets, length_read))
        return ReportUnwritten(*archive, chunks, name, summary, SummaryKind::ALREADY_FOLDED);
    // The new archive takes only this name; other names of the file go on
    // naming the old one.
    if (const std::uint64_t names = archive->File().NameCount(); names > 1)
        p_SayOtherNames(name, names - 1);
    return Rewrite(*archive, *image, *header, name, summary);
}

}  // namespace

int p_ShrinkPAK(const std::string& name, ShrinkMode mode) {
    try {
        return Shrink(name, mode);
    } catch (const std::bad_alloc&) {
        // Nothing has been replaced: the rewrite renames only a whole file.
        p_SayOutOfMemory(name);
        return common::EXIT_WORK_FAILED;
    }
}

}  // namespace twinfold
