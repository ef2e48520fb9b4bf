#pragma once
// Where woundmap finds its resource archive: a woundmap.pak in the current
// folder always wins; without one, the one beside the program; then the one
// in the data folder installed with the program.

#include <optional>
#include <string>
#include <vector>

namespace woundmap {

// The folders looked in after the current one, in order, for a program file
// at `program_path`; none when the program's path is unknown (empty).
std::vector<std::string> s_InstalledArchiveFolders(const std::string& program_path);

struct ResourceArchive {
    std::string Name;  // as the messages name it: "woundmap.pak" here, else with its folder
    std::string Path;  // the file found, whose name may differ in letter case
};

// The resource archive, or none when there is no archive in any of the
// places; then one line names the places looked.
std::optional<ResourceArchive> s_FindResourceArchive();

// As s_FindResourceArchive, but prints nothing.
std::optional<ResourceArchive> FindResourceArchiveQuietly();

}  // namespace woundmap
