#include "twinfold/shrink_messages.h"

#include <cstring>
#include <string_view>

#include "common/console.h"
#include "common/platform/system_error.h"

namespace twinfold {
namespace {

// "p_ShrinkPAK: " + before + 'name' + after
void SayAbout(std::string_view before, const std::string& name, std::string_view after) {
    std::string line = "p_ShrinkPAK: ";
    line += before;
    line += '\'';
    line += name;
    line += '\'';
    line += after;
    common::u_PrintLine(line);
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
    SayAbout("", name, " is too large (positions past 2 GiB are not supported)");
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

void p_SayCannotWrite(const std::string& name, int error) {
    std::string reason = ": ";
    reason += platform::ErrorText(error);
    SayAbout("cannot write ", name, reason);
}

}  // namespace twinfold
