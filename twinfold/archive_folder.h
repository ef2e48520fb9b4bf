#pragma once
// The folder an archive's new file is made in, as a message names it.

#include <string>

namespace twinfold {

// The folder of the archive found at `path`, links resolved: as the user
// named it when the folder part of `path` leads there ("rodir", "." for a
// bare name), otherwise its full path.
std::string p_ArchiveFolderName(const std::string& path);

}  // namespace twinfold
