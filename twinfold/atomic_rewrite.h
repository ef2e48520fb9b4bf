#pragma once
// Replacing a file so that it is, at every instant, either the whole old file
// or the whole new one: the new bytes go to a temporary file in the same
// folder (".<name>.twinfold-XXXXXX", unique per run), which is synced and then
// renamed over the old file. A symbolic link stays a link and the file it
// points to is replaced. A run killed midway leaves only its temporary file,
// which no later run reads.

#include <functional>
#include <string>

#include "twinfold/gather_writer.h"

namespace twinfold {

// Replaces the file `path` with what `write` appends to the writer; the new
// file keeps the old one's permission bits (and its owner where the system
// allows). Returns 0, or the error of the first failure, in which case the
// temporary file is gone and the old file is untouched.
int p_ReplaceFile(const std::string& path, const std::function<void(GatherWriter&)>& write);

}  // namespace twinfold
