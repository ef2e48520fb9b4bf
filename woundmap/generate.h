#pragma once

#include "woundmap/skin_job.h"

namespace woundmap {

// Makes the damaged variants of the skin the job names: for each body part
// and damage level, the base image with the level's template laid over it,
// written beside the base. The job needs a suffix and a model. Returns the
// exit status: EXIT_WORK_FAILED when an output file could not be written,
// else EXIT_OK.
int s_GenerateSkins(const SkinJob& job);

}  // namespace woundmap
