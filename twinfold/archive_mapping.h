#pragma once
// The archive file in memory, read-only. The fold compares members straight
// from these pages, so no member is ever copied to be compared; pages come
// in as they are first read and go again with Release() (see ReadBudget).
// The new archive takes the members' bytes from the file itself. A page that
// could not be read reads as zeros and is recorded; the caller checks
// LostPages() and gives up instead of writing.

#include "common/platform/read_only_mapping.h"

namespace twinfold {

using ArchiveMapping = platform::ReadOnlyMapping;

}  // namespace twinfold
