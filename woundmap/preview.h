#pragma once
// The picture of a skin and its damage ("-Preview"): made after the skin's
// outputs, from the files as they then stand in the current folder, so that
// it shows what the game would load.

#include "woundmap/skin_job.h"

namespace woundmap {

// Writes PreviewName(suffix), a PNG contact sheet: a row per body part
// (head, body, legs), in each the base image and the outputs of levels 1
// and 2, on a neutral grey with thin gaps (see PlanSheet). A cell whose file
// is missing or does not decode stays empty; the generation has already said
// why. Nothing is made, and nothing said, when no cell has an image. An
// existing picture is replaced as an output is: asked about, or by the
// answer Always or -Replace, never when it is write-protected. Returns
// EXIT_WORK_FAILED when the picture could not be drawn or written (a line
// says so), otherwise EXIT_OK.
int s_WritePreview(SkinJob& job);

}  // namespace woundmap
