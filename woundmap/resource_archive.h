#pragma once
// Where woundmap finds its resource archive: a woundmap.pak in the current
// folder always wins; without one, the one beside the program; then the one
// in the data folder installed with the program.

#include <string>
#include <vector>

#include "common/error_or.h"

namespace woundmap {

// The folders looked in after the current one, in order, for a program file
// at `program_path`; none when the program's path is unknown (empty).
std::vector<std::string> s_InstalledArchiveFolders(const std::string& program_path);

struct ResourceArchive {
    std::string Name;  // as the messages name it: "woundmap.pak" here, else with its folder
    std::string Path;  // the file found, whose name may differ in letter case
};

// No archive in the current folder nor in `Folders`, the places looked after it.
struct NoResourceArchive {
    std::vector<std::string> Folders;
};

// The resource archive, or the places looked when there is none in any of
// them. Prints nothing.
common::ErrorOr<ResourceArchive, NoResourceArchive> s_FindResourceArchive();

}  // namespace woundmap
