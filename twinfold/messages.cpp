/*
 * Builds the text of each line and hands it to the console helpers. Problems met while holding or
 * reading the archive come in through p_SayReadProblem(), which picks the wording by kind; most
 * lines about one archive then pass through SayAbout(), which quotes the name, and Say(), which
 * puts the prefix in front. The comparing, member and summary lines carry no prefix. Nothing is
 * remembered between calls, so the order of the lines is the caller's affair: comparing first,
 * then the members, then the summary.
 */
#include "twinfold/messages.h"

#include <algorithm>
#include <array>
#include <charconv>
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
    // Nothing is put between the parts, so `before` brings its own trailing blank and `after` its
    // own leading blank or colon.
    std::string text(before);
    text += '\'';
    text += name;
    text += '\'';
    text += after;
    Say(text);
}

// "200 saved"; an archive whose members overlapped would grow: "30 more".
std::string Saving(const FoldSummary& summary, std::string_view saved) {
    // The lengths are unsigned, so the larger one is found first; subtracting the wrong way round
    // would wrap to a huge number. From 1000 to 1030 gives "30 more", and `saved` is not used.
    if (summary.BytesAfter > summary.BytesBefore)
        return std::to_string(summary.BytesAfter - summary.BytesBefore) + " more";
    // Equal lengths end up here too and give "0" followed by `saved`.
    std::string text = std::to_string(summary.BytesBefore - summary.BytesAfter);
    text += saved;
    return text;
}

}  // namespace

void p_SayNoSource() {
    common::u_PrintLine("No PAK specified");
}

void p_SayArchiveProblem(const pak::PakProblem& problem) {
    // Callers may pass a result untested: no problem, no line.
    if (problem.IsProblem())
        Say(pak::PakProblemText(problem));
}

void p_SayReadProblem(const ArchiveProblem& problem) {
    using Kind = ArchiveProblem::Kind;
    // There is no default: a kind added without its own case would print nothing, and the run
    // would fail without a word.
    switch (problem.What) {
        case Kind::NONE:
            return;
        case Kind::PAK:
            // Filled by position, so the order here must follow the members of PakProblem.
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

void p_SayMember(std::uint32_t index, std::string_view display_name, bool unique) {
    // One line per member, a million for some archives: built on the stack
    // when the name fits, as it always does for a name read from a PAK.
    constexpr std::string_view START = "Chunk[";
    constexpr std::string_view AFTER_INDEX = "]: \"";
    const std::string_view end = unique ? "\" UNIQUE" : "\" COPY";
    std::array<char, 128> buffer;
    // Of the 128 characters, 64 are kept for what surrounds the name. At most 28 are needed: 6 for
    // the start, 10 for the largest index, 4 after it and 8 for the longer ending. Names of up to
    // 64 characters therefore take the stack; longer ones are built as a string, and both ways
    // must spell the same line.
    if (display_name.size() > buffer.size() - 64) {
        std::string line(START);
        line += std::to_string(index);
        line += AFTER_INDEX;
        line += display_name;
        line += end;
        return common::u_PrintReportLine(line);
    }
    char* at = std::copy(START.begin(), START.end(), buffer.data());
    // The result's error code needs no look: ten digits always fit after the six characters of
    // START.
    at = std::to_chars(at, buffer.data() + buffer.size(), index).ptr;
    at = std::copy(AFTER_INDEX.begin(), AFTER_INDEX.end(), at);
    at = std::copy(display_name.begin(), display_name.end(), at);
    at = std::copy(end.begin(), end.end(), at);
    // The buffer has no terminating zero; the view's length marks the end.
    common::u_PrintReportLine(std::string_view(buffer.data(), at - buffer.data()));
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
    // Worded by PakProblemText() like the faults found in reading, so a layout that grows too
    // large reads the same as they do.
    p_SayArchiveProblem({pak::PakFault::TOO_LARGE, name});
}

// Also the line for memory running out later in the fold, since p_ShrinkPAK() catches
// std::bad_alloc around the whole run.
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

// `others` leaves out the name being folded: a file with 3 names is reported with 2. The caller
// stays silent when there is only one name, so 0 is not expected.
void p_SayOtherNames(const std::string& name, std::uint64_t others) {
    std::string after = " has ";
    after += std::to_string(others);
    after += others == 1 ? " other name (a hard link), which keeps the old archive"
                         : " other names (hard links), which keep the old archive";
    SayAbout("", name, after);
}

void p_SaySummary(const FoldSummary& summary, SummaryKind kind) {
    // ALREADY_FOLDED is not among these although it writes nothing either: the archive is already
    // in its folded state, so its line begins with "Folded".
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
    // LONGER may pass " saved" because Saving() drops it once the archive grows.
    line += Saving(summary, kind == SummaryKind::LISTED ? " to save" : " saved");
    if (kind == SummaryKind::ALREADY_FOLDED)
        line += " (already folded, nothing written)";
    if (kind == SummaryKind::LISTED)
        line += "; nothing written";
    // For example "Would fold 2 of 5 members: 1000 -> 1030 bytes, 30 more; the archive is left as
    // it is, nothing written".
    if (kind == SummaryKind::LONGER)
        line += "; the archive is left as it is, nothing written";
    common::u_PrintLine(line);
}

}  // namespace twinfold
