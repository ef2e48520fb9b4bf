#pragma once

#include "woundmap/skin_job.h"

namespace woundmap {

// Makes the damaged variants of the skin the job names: for each body part
// and damage level, the base image with the level's template laid over it,
// written beside the base. The job needs a suffix and a model; the answer
// Always adds REPLACE_ALWAYS to its replace flags. Returns the
// exit status: EXIT_WORK_FAILED when any of the six outputs was not made
// because of an error (a base, the archive or a template missing or
// unreadable, an image that does not decode, a failed write); EXIT_OK when
// each was written or kept (the answer No, a write-protected old file).
int s_GenerateSkins(SkinJob& job);

}  // namespace woundmap
