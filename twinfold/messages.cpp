#include "twinfold/messages.h"

#include <string_view>

#include "common/console.h"
#include "common/platform/system_error.h"
#include "common/quiet_reports.h"
#include "pak/pak_problem_text.h"

namespace twinfold {
namespace {

// The routine the archive's problems have always been told by.
constexpr std::string_view PREFIX = "p_ShrinkPAK: ";

void Say(std::string_view text) {
    std::string line(PREFIX);
    line += text;
    common::u_PrintLine(line);
}

// "p_ShrinkPAK: " + before + 'name' + after
void SayAbout(std::string_view before, const std::string& name, std::string_view after) {
    std::string text(before);
    text += '\'';
    text += name;
    text += '\'';
    text += after;
    Say(text);
}

// "200 saved"; an archive whose members overlapped would grow: "30 more".
std::string Saving(const FoldSummary& summary, std::string_view saved) {
    if (summary.BytesAfter > summary.BytesBefore)
        return std::to_string(summary.BytesAfter - summary.BytesBefore) + " more";
    std::string text = std::to_string(summary.BytesBefore - summary.BytesAfter);
    text += saved;
    return text;
}

}  // namespace

void p_SayNoSource() {
    common::u_PrintLine("No PAK specified");
}

void p_SayArchiveProblem(const pak::PakProblem& problem) {
    if (problem.IsProblem())
        Say(pak::PakProblemText(problem));
}

void p_SayReadProblem(const ArchiveProblem& problem) {
    using Kind = ArchiveProblem::Kind;
    switch (problem.What) {
        case Kind::NONE:
            return;
        case Kind::PAK:
            return p_SayArchiveProblem(
                {problem.Fault, problem.Name, problem.Error, problem.Clashing});
        case Kind::IN_USE:
            return p_SayInUse(problem.Name);
        case Kind::NO_MEMORY:
            return p_SayOutOfMemory(problem.Name);
        case Kind::MEMBER_OUTSIDE:
            return p_SayMemberOutside(problem.Name, problem.Member);
        case Kind::OVERLAPPING:
            return p_SayOverlapping(problem.Name);
    }
}

void p_SayCannotShrink(const std::string& name) {
    std::string line = "Cannot shrink ";
    line += name;
    common::u_PrintLine(line);
}

void p_SayComparing(std::size_t members) {
    // No blank before "files...": "Comparing 12files...".
    std::string line = "Comparing ";
    line += std::to_string(members);
    line += "files...";
    common::u_PrintReportLine(line);
}

void p_SayMember(std::uint32_t index, const std::string& display_name, bool unique) {
    std::string line = "Chunk[";
    line += std::to_string(index);
    line += "]: \"";
    line += display_name;
    line += '"';
    line += unique ? " UNIQUE" : " COPY";
    common::u_PrintReportLine(line);
}

void p_SayReadOnly(const std::string& name) {
    SayAbout("", name, " is read-only, left unchanged");
}

void p_SayFolderNotWritable(const std::string& name, const std::string& folder) {
    std::string after = " left unchanged: the folder '";
    after += folder;
    after += "' is not writable";
    SayAbout("", name, after);
}

void p_SayInUse(const std::string& name) {
    SayAbout("", name, " is in use by another program, left unchanged");
}

void p_SayChanged(const std::string& name) {
    SayAbout("", name, " changed while it was folded, left unchanged");
}

void p_SayTooLarge(const std::string& name) {
    p_SayArchiveProblem({pak::PakFault::TOO_LARGE, name});
}

void p_SayOutOfMemory(const std::string& name) {
    SayAbout("not enough memory to read ", name, "");
}

void p_SayLostPages(const std::string& name) {
    SayAbout("cannot read ", name, ": it shrank or could not be read while it was folded");
}

void p_SayMemberOutside(const std::string& name, const std::string& member) {
    std::string after = " is damaged: member \"";
    after += member;
    after += "\" lies outside the file";
    SayAbout("", name, after);
}

void p_SayOverlapping(const std::string& name) {
    SayAbout("", name, " is damaged: its members overlap too much to be compared");
}

void p_SayCannotWrite(const std::string& name, const platform::SystemError& error) {
    std::string reason = ": ";
    reason += platform::ErrorText(error);
    SayAbout("cannot write ", name, reason);
}

void p_SayOtherNames(const std::string& name, std::uint64_t others) {
    std::string after = " has ";
    after += std::to_string(others);
    after += others == 1 ? " other name (a hard link), which keeps the old archive"
                         : " other names (hard links), which keep the old archive";
    SayAbout("", name, after);
}

void p_SaySummary(const FoldSummary& summary, SummaryKind kind) {
    const bool unwritten = kind == SummaryKind::LISTED || kind == SummaryKind::LONGER;
    std::string line = unwritten ? "Would fold " : "Folded ";
    line += std::to_string(summary.Copies);
    line += " of ";
    line += std::to_string(summary.Members);
    line += " members: ";
    line += std::to_string(summary.BytesBefore);
    line += " -> ";
    line += std::to_string(summary.BytesAfter);
    line += " bytes, ";
    line += Saving(summary, kind == SummaryKind::LISTED ? " to save" : " saved");
    if (kind == SummaryKind::ALREADY_FOLDED)
        line += " (already folded, nothing written)";
    if (kind == SummaryKind::LISTED)
        line += "; nothing written";
    if (kind == SummaryKind::LONGER)
        line += "; the archive is left as it is, nothing written";
    common::u_PrintLine(line);
}

}  // namespace twinfold
