#pragma once
// woundmap's options: "-Suffix", "-Model", "-Replace", "-Fit", "-Preview" and
// "-All", each filling one field of the run's SkinJob while the command line
// is parsed.

#include <span>
#include <string>

#include "woundmap/skin_job.h"

namespace woundmap {

// Option handlers: store parameter 1 trimmed of blanks and lowered (A-Z),
// or none when that leaves nothing, and return 0. A value holding '/' or
// '\' would name a file in another folder: it is refused (non-zero) and
// nothing is stored.
int s_SetSuffix(SkinJob& job, std::span<const std::string> params);
int s_SetModel(SkinJob& job, std::span<const std::string> params);

// Registers the six options in the option table, bound to `job`, which
// must outlive the table's entries (until u_ClearOptions).
void s_RegisterOptions(SkinJob& job);

}  // namespace woundmap
