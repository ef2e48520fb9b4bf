#pragma once
// Where woundmap finds its resource archive: a woundmap.pak in the current
// folder always wins; without one, the one beside the program; then the one
// in the data folder installed with the program.

#include <optional>
#include <string>
#include <vector>

#include "common/error_or.h"

namespace woundmap {

// The folders looked in after the current one, in order, for a program file
// at `program_path`: its own folder, then the data folder of an
// installation; none when the program's path is unknown (empty). With the
// system's separators.
std::vector<std::string> s_InstalledArchiveFolders(const std::string& program_path);

struct ResourceArchive {
    std::string Name;  // as the messages name it: "woundmap.pak" here, else with its folder
    std::string Path;  // the file found, whose name may differ in letter case
};

// Where the user is told to put the archive when there is none: the folder
// that goes with how the program was installed, empty when the program's
// path is unknown.
struct MissingArchive {
    std::string Folder;
    bool Installed = false;   // the data folder of an installation, else the program's
    std::string ProgramName;  // "woundmap.exe", "woundmap"
};

// The resource archive, or what to tell the user when there is none in any
// of the places. Prints nothing.
common::ErrorOr<ResourceArchive, MissingArchive> s_FindResourceArchive();

}  // namespace woundmap
