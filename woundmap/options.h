#pragma once
// woundmap's options: "-Suffix", "-Model", "-Replace" and "-Fit", each filling one
// field of the run's SkinJob while the command line is parsed.

#include <span>
#include <string>

#include "woundmap/skin_job.h"

namespace woundmap {

// Option handlers: store parameter 1 trimmed of blanks and lowered (A-Z),
// or none when that leaves nothing. Every value is accepted (result 0).
int s_SetSuffix(SkinJob& job, std::span<const std::string> params);
int s_SetModel(SkinJob& job, std::span<const std::string> params);

// Registers the four options in the option table, bound to `job`, which
// must outlive the table's entries (until u_ClearOptions).
void s_RegisterOptions(SkinJob& job);

}  // namespace woundmap
