#pragma once

#include <string>

namespace twinfold {

enum class ShrinkMode {
    REWRITE,  // fold the archive in place
    LIST,     // read and compare as a fold does and report, writing nothing
};

// Rewrites the archive `name` (the name as typed, found as
// p_HoldArchive finds it) so that members with identical bytes share one
// stored copy, and prints one line per member. The archive on disk is always
// either the whole old archive or the whole new one; on any failure one line
// names the archive and the reason and the archive is left as it was.
// A summary line follows the report. With ShrinkMode::LIST the archive is
// only read: never opened for writing, so a write-protected one is listed
// too; every other refusal is the fold's.
// Returns the process exit status: common::EXIT_OK after a fold and after
// "Cannot shrink ..."; common::EXIT_WORK_FAILED when the archive could not be
// found, opened, validated, read into memory or rewritten.
int p_ShrinkPAK(const std::string& name, ShrinkMode mode = ShrinkMode::REWRITE);

}  // namespace twinfold
