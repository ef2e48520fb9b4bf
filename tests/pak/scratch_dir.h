#pragma once
// The archive tests' names for the shared scratch-folder helpers.

#include "support/scratch_dir.h"

namespace pak_test {

using test_support::FolderEntries;
using test_support::PermissionBits;
using test_support::ReadFile;
using test_support::ScratchDir;
using test_support::WriteFile;
using test_support::WriteSparseFile;

}  // namespace pak_test
