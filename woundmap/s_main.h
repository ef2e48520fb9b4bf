#pragma once

#include "woundmap/skin_job.h"

namespace woundmap {

// The tool's main routine: registration (bound to `job`), banner, parse, the
// required-option checks, then the generation. Returns the exit status.
int s_Main(SkinJob& job);

}  // namespace woundmap
