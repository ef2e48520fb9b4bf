/*
 * Builds the sentence for a problem by switching on its fault and wrapping the stored name in
 * quotes with fixed words around it. Two faults draw on more than the name: a clash lists its
 * entries, and a failed read adds the system's text. The result carries no routine name and no
 * line end.
 */
#include "pak/pak_problem_text.h"

#include <string_view>

#include "common/platform/system_error.h"

namespace pak {
namespace {

// before + 'name' + after
std::string Quoted(std::string_view before, const std::string& name, std::string_view after) {
    std::string text(before);
    text += '\'';
    text += name;
    text += '\'';
    text += after;
    return text;
}

// "'name': text", the form of a check that names no file in its own words.
std::string Named(const std::string& name, std::string_view text) {
    std::string after = ": ";
    after += text;
    return Quoted("", name, after);
}

// "'A' and 'B' differ only in letter case: none of them is used"
std::string ClashText(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The separator goes before each name but the first, and the last one gets " and ": three
        // names read 'A', 'B' and 'C'.
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += Quoted("", names[i], "");
    }
    text += " differ only in letter case: none of them is used";
    return text;
}

}  // namespace

std::string PakProblemText(const PakProblem& problem) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a newly added fault; the return after the switch covers values outside the enumeration.
    switch (problem.What) {
        case PakFault::NONE:
            return "";
        case PakFault::NO_HANDLE:
            return Named(problem.Name, "No handle available");
        case PakFault::NOT_FOUND:
            return Quoted("", problem.Name, " no found!");
        case PakFault::NAME_CLASH:
            return ClashText(problem.Clashing);
        // CheckPakFile reports this for any length under 12 bytes, not just for a missing header.
        case PakFault::TOO_SHORT:
            return Named(problem.Name, "PAK is NULL!");
        case PakFault::BAD_SIGNATURE:
            return Named(problem.Name, "PAK invalid signature!");
        case PakFault::BAD_DICT_LENGTH:
            return Named(problem.Name, "file dictionary is empty or corrupted!");
        case PakFault::DICT_MISLOCATED:
            return Named(problem.Name, "file dictionary mislocated!");
        case PakFault::TOO_LARGE:
            return Quoted("", problem.Name,
                          " is too large (positions past 2 GiB are not supported)");
        case PakFault::MEMBER_NOT_FOUND:
            return Quoted("unable to find ", problem.Name, "");
        // LoadWholeFile sets this below 12 bytes, so a 5-byte file also reads as empty.
        case PakFault::FILE_EMPTY:
            return Named(problem.Name, "File is empty!");
        case PakFault::FILE_TOO_LARGE:
            return Quoted("", problem.Name, " is too large (4 GiB or more)");
        // The name is the member's when LoadMember ran out of memory, and the file's path when
        // LoadWholeFile did.
        case PakFault::NO_MEMORY:
            return Quoted("not enough memory for ", problem.Name, "");
        case PakFault::READ_FAILED:
            return Quoted("cannot read ", problem.Name, ": " + platform::ErrorText(problem.Error));
    }
    return "";
}

}  // namespace pak
