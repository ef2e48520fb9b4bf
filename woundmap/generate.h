#pragma once

namespace woundmap {

// Makes the damaged variants of the skin named by the stored option values:
// for each body part and damage level, the base image with the level's
// template laid over it, written beside the base. Returns the exit status:
// EXIT_WORK_FAILED when an output file could not be written, else EXIT_OK.
int s_GenerateSkins();

}  // namespace woundmap
