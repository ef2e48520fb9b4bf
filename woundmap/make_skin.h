#pragma once
// The one way an output is made: the level's template loaded from the
// archive, fitted to the base, and laid over it row by row straight into
// the bytes of the output file. Prints nothing; the run and the workers
// that make skins ahead both call it.

#include <optional>
#include <string_view>

#include "common/error_or.h"
#include "common/platform/system_error.h"
#include "imaging/file_bytes.h"
#include "imaging/pending_file.h"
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
    // Written ahead of its turn (s_WriteAhead): the file waiting beside its
    // name, or why it could not be written. The bytes are not needed then.
    bool WrittenAhead = false;
    std::optional<imaging::PendingFile> Pending;
    platform::SystemError WriteError;
};
using SkinMaking = common::ErrorOr<SkinMade, SkinProblem>;

// The output of the body part `prefix` at `level`; `file` is a block to
// make it in, reused from an earlier output where there is one.
SkinMaking s_MakeSkin(const SkinJob& job, const ArchiveOpening& archive, std::string_view prefix,
                      int level, const BaseImage& base, imaging::FileBytes file);

// Hands the output's bytes to the system beside its name, when the run is
// sure not to ask about the name in its turn: it is free, or
// `replace_flags` (the job's at the start) replace it and the file may be
// replaced. The bytes are not needed after it. The run then only has to put
// the file in place; a failure is kept for the run to say.
void s_WriteAhead(const SkinJob& job, int replace_flags, std::string_view prefix, int level,
                  SkinMade& made);
// Waits until what s_WriteAhead handed over is on the disk.
void s_SyncAhead(SkinMade& made);

}  // namespace woundmap
