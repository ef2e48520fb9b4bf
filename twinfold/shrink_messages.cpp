/*
 * Puts together the lines about the archive as a whole and prints each with one console call.
 * Lines that tell why an archive was left alone or could not be handled mostly go through
 * SayAbout(), which adds the prefix and quotes the name; the comparing and summary lines are built
 * in place without it. No state is kept, so each call stands by itself.
 */
#include "twinfold/shrink_messages.h"

#include <cstring>
#include <string_view>

#include "common/console.h"
#include "common/platform/system_error.h"

namespace twinfold {
namespace {

// "p_ShrinkPAK: " + before + 'name' + after
void SayAbout(std::string_view before, const std::string& name, std::string_view after) {
    // The parts are joined as they are, so blanks and colons next to the quotes belong to `before`
    // and `after`.
    std::string line = "p_ShrinkPAK: ";
    line += before;
    line += '\'';
    line += name;
    line += '\'';
    line += after;
    common::u_PrintLine(line);
}

// "200 saved"; an archive whose members overlapped may grow: "30 more".
std::string Saving(const FoldSummary& summary, std::string_view saved) {
    // Tested before subtracting, since unsigned lengths would wrap: 1000 to 1030 is "30 more".
    if (summary.bytes_after > summary.bytes_before)
        return std::to_string(summary.bytes_after - summary.bytes_before) + " more";
    std::string text = std::to_string(summary.bytes_before - summary.bytes_after);
    text += saved;
    return text;
}

}  // namespace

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
    common::u_PrintLine(line);
}

void p_SayReadOnly(const std::string& name) {
    SayAbout("", name, " is read-only, left unchanged");
}

void p_SayInUse(const std::string& name) {
    SayAbout("", name, " is in use by another program, left unchanged");
}

void p_SayChanged(const std::string& name) {
    SayAbout("", name, " changed while it was folded, left unchanged");
}

void p_SayTooLarge(const std::string& name) {
    // The limit is spelt out in the text, so it has to be kept in step by hand with the check that
    // leads here.
    SayAbout("", name, " is too large (positions past 2 GiB are not supported)");
}

void p_SayOutOfMemory(const std::string& name) {
    SayAbout("not enough memory to read ", name, "");
}

void p_SayLostPages(const std::string& name) {
    SayAbout("cannot read ", name, ": it shrank or could not be read while it was folded");
}

void p_SayMemberOutside(const std::string& name, const std::string& member) {
    // The member stands in double quotes, which sets it apart from the archive's single ones.
    std::string after = " is damaged: member \"";
    after += member;
    after += "\" lies outside the file";
    SayAbout("", name, after);
}

void p_SayOverlapping(const std::string& name) {
    SayAbout("", name, " is damaged: its members overlap too much to be compared");
}

void p_SayCannotWrite(const std::string& name, int error) {
    std::string reason = ": ";
    reason += platform::ErrorText(error);
    SayAbout("cannot write ", name, reason);
}

void p_SaySummary(const FoldSummary& summary, SummaryKind kind) {
    // An archive that is already folded still begins with "Folded"; only the ending says that
    // nothing was written.
    std::string line = kind == SummaryKind::LISTED ? "Would fold " : "Folded ";
    line += std::to_string(summary.copies);
    line += " of ";
    line += std::to_string(summary.members);
    line += " members: ";
    line += std::to_string(summary.bytes_before);
    line += " -> ";
    line += std::to_string(summary.bytes_after);
    line += " bytes, ";
    // The ending is used only when the archive does not grow; equal lengths give "0 saved".
    line += Saving(summary, kind == SummaryKind::LISTED ? " to save" : " saved");
    if (kind == SummaryKind::ALREADY_FOLDED)
        line += " (already folded, nothing written)";
    if (kind == SummaryKind::LISTED)
        line += "; nothing written";
    common::u_PrintLine(line);
}

}  // namespace twinfold
