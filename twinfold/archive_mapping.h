#pragma once
// The archive file in memory, read-only, every page read in at once. The fold
// compares members and the writer hands them to the new file straight from
// these pages, so no member is ever copied. A page that could not be read
// reads as zeros and is recorded; the caller checks LostPages() and gives up
// instead of writing.

#include "common/platform/read_only_mapping.h"

namespace twinfold {

using ArchiveMapping = platform::ReadOnlyMapping;

}  // namespace twinfold
