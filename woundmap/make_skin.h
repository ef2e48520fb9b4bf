#pragma once
// The one way an output is made: the level's template loaded from the
// archive, fitted to the base, and laid over it row by row straight into
// the bytes of the output file. Prints nothing; the run and the workers
// that make skins ahead both call it.

#include <string_view>

#include "common/error_or.h"
#include "imaging/file_bytes.h"
#include "woundmap/load_image.h"
#include "woundmap/messages.h"
#include "woundmap/skin_job.h"
#include "woundmap/skin_problem.h"
#include "woundmap/template_fit.h"

namespace woundmap {

// One output, ready to be written, and how its template came to lie over
// the base (SAME_SIZE, SCALED or MISMATCHED) from what size.
struct SkinMade {
    Fitting HowFitted = Fitting::SAME_SIZE;
    ImageSize TemplateSize;
    imaging::FileBytes File;
};
using SkinMaking = common::ErrorOr<SkinMade, SkinProblem>;

// The output of the body part `prefix` at `level`; `file` is a block to
// make it in, reused from an earlier output where there is one.
SkinMaking s_MakeSkin(const SkinJob& job, const ArchiveOpening& archive, std::string_view prefix,
                      int level, const BaseImage& base, imaging::FileBytes file);

}  // namespace woundmap
