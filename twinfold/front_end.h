#pragma once
// twinfold's front end: its options, bound to the run's FoldJob, and the
// main routine around the fold.

#include <span>
#include <string>

#include "twinfold/fold_job.h"

namespace twinfold {

// Option handler of "-Source": stores parameter 1 trimmed of blanks,
// lowered (A-Z) and ending in ".pak"; and beside it the same name in the
// letters as typed, which is the one folded. Every value is accepted
// (result 0).
int p_SetSource(FoldJob& job, std::span<const std::string> params);

// Registers "-Source" and "-List" in the option table, bound to `job`, which must
// outlive the table's entries (until u_ClearOptions).
void p_RegisterOptions(FoldJob& job);

// The work after a successful parse: "No PAK specified" and -1 without a
// source, otherwise the fold's (or with -List the listing's) status.
int p_ShrinkSource(const FoldJob& job);

// The tool's main routine; returns the exit status.
int p_Main(FoldJob& job);

}  // namespace twinfold
