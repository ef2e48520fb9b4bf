#pragma once
// Every line twinfold prints of its own, in one place. The lines about the
// archive name it as it was found; one that was not found, as it was looked
// for (lower-cased and completed by the front end). Those of the fold begin
// with "p_ShrinkPAK: ".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/platform/system_error.h"
#include "pak/pak_problem.h"
#include "twinfold/archive_problem.h"

namespace twinfold {

// The figures of the line that follows the report.
struct FoldSummary {
    std::uint64_t Members = 0;
    std::uint64_t Copies = 0;
    std::uint64_t BytesBefore = 0;  // the archive's length as read
    std::uint64_t BytesAfter = 0;   // the folded archive's length
};

enum class SummaryKind {
    FOLDED,          // the new archive is in place
    ALREADY_FOLDED,  // the fold would give the same bytes: nothing written
    LISTED,          // -List: nothing written
    LONGER,          // the fold would make the archive longer: nothing written
};

void p_SayNoSource();

// An archive that could not be found, opened, checked or read.
void p_SayArchiveProblem(const pak::PakProblem& problem);
// Whatever kept the archive from being held or read, damage included.
void p_SayReadProblem(const ArchiveProblem& problem);
void p_SayCannotShrink(const std::string& name);
void p_SayComparing(std::size_t members);
// One line per member once the new archive is in place.
void p_SayMember(std::uint32_t index, std::string_view display_name, bool unique);

void p_SayReadOnly(const std::string& name);
// The archive's folder, where the new archive is made, refused it.
void p_SayFolderNotWritable(const std::string& name, const std::string& folder);
// Another program holds the archive's lock.
void p_SayInUse(const std::string& name);
// The name no longer leads to the file that was read, or that file changed.
void p_SayChanged(const std::string& name);
void p_SayTooLarge(const std::string& name);
void p_SayOutOfMemory(const std::string& name);
// The archive shrank, or the disk failed, while it was being folded.
void p_SayLostPages(const std::string& name);
// `member` is the display name of the first member that lies outside.
void p_SayMemberOutside(const std::string& name, const std::string& member);
void p_SayOverlapping(const std::string& name);
void p_SayCannotWrite(const std::string& name, const platform::SystemError& error);
// The archive has `others` names besides the one folded (hard links), which
// go on naming the old archive.
void p_SayOtherNames(const std::string& name, std::uint64_t others);
// "Folded 2 of 5 members: 1200 -> 1000 bytes, 200 saved", and the like.
void p_SaySummary(const FoldSummary& summary, SummaryKind kind);

}  // namespace twinfold
