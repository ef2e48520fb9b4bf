#pragma once
// What stopped a file or an archive member from being read. The pak layer
// prints nothing: it hands a problem back, which each tool says with its
// own routine's name before the words of pak_problem_text.h.

#include <string>
#include <vector>

#include "common/platform/system_error.h"

namespace pak {

// In the order the checks run.
enum class PakFault {
    NONE,
    NO_HANDLE,   // the process or the system has no file handle left
    NOT_FOUND,   // no ordinary file of that name
    NAME_CLASH,  // several entries match the name alike, differing only in letter case
    // Archives:
    TOO_SHORT,  // shorter than the header, or could not be opened
    BAD_SIGNATURE,
    BAD_DICT_LENGTH,  // 0 or not a multiple of the entry size
    DICT_MISLOCATED,  // inside the header or past the end of the file
    TOO_LARGE,        // reaches positions the tools do not support
    MEMBER_NOT_FOUND,
    // Plain files:
    FILE_EMPTY,      // shorter than the header, or could not be opened
    FILE_TOO_LARGE,  // more bytes than a ByteBuffer holds
    // Either:
    NO_MEMORY,
    READ_FAILED,
};

struct PakProblem {
    PakFault What = PakFault::NONE;
    // The file as it was found (as it was asked for, when it was not found),
    // or as the caller names it; for MEMBER_NOT_FOUND, and NO_MEMORY
    // while a member was loaded, the member's name as asked for.
    std::string Name;
    platform::SystemError Error{};           // the system's failure of a READ_FAILED, else none
    std::vector<std::string> Clashing = {};  // a NAME_CLASH's entries, as found

    bool IsProblem() const { return What != PakFault::NONE; }
};

}  // namespace pak
