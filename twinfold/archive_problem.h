#pragma once
// What kept the archive from being held or read. The routines that hold and
// read it print nothing: they hand this back, and the fold says it.

#include <string>
#include <vector>

#include "common/platform/system_error.h"
#include "pak/pak_problem.h"

namespace twinfold {

struct ArchiveProblem {
    enum class Kind {
        NONE,
        PAK,     // `Fault` says which check or read failed
        IN_USE,  // another program holds the lock
        NO_MEMORY,
        MEMBER_OUTSIDE,  // `Member` is the first member that lies outside
        OVERLAPPING,
    };
    Kind What = Kind::NONE;
    // The archive as it was found; one that was not found, as it was looked
    // for (lowered, as the front end shows the names it is given).
    std::string Name;
    pak::PakFault Fault = pak::PakFault::NONE;
    platform::SystemError Error{};           // the system's failure of an open or read, else none
    std::string Member;                      // the display name of the member outside
    std::vector<std::string> Clashing = {};  // the entries of a NAME_CLASH, as found

    bool IsProblem() const { return What != Kind::NONE; }
};

}  // namespace twinfold
