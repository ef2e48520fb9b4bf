#pragma once
// Every line woundmap prints of its own, in one place: the problems the
// loader and the decoder hand back, the required-option checks, and the
// report of each output file.

#include <cstdint>
#include <string>
#include <vector>

#include "common/platform/system_error.h"
#include "imaging/tga_problem.h"
#include "pak/pak_problem.h"
#include "woundmap/resource_archive.h"
#include "woundmap/skin_problem.h"

namespace woundmap {

// The line of a problem met while a skin was made: one of those below.
void s_SayProblem(const SkinProblem& problem);

// "s_LoadFileChunk: ..." for a load that failed.
void s_SayLoadProblem(const pak::PakProblem& problem);
// "s_DecodeTGA: '<name>': ..." for a decode that failed; `name` is the base
// image's file name as found, or the template's member name.
void s_SayDecodeProblem(const std::string& name, imaging::TgaFault fault);
void s_SayCopyFailed();
// No resource archive anywhere: where it was looked for, and where to put it.
void s_SayNoResourceArchive(const MissingArchive& missing);

void s_SaySuffixUnspecified();
void s_SayModelUnspecified();
// "-All" names every skin, so a suffix beside it is a command-line error.
void s_SayAllWithSuffix();
// "-All" found no file that makes a skin.
void s_SayNoSkins();
// Before the lines of each skin under "-All".
void s_SaySkin(const std::string& suffix);

struct ImageSize {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
};
// A template whose size differs from the base's: the output is the bare
// base, and the line says how to have the template fitted.
void s_SaySizeMismatch(const std::string& template_name, ImageSize template_size,
                       const std::string& base_name, ImageSize base_size);
// -Fit scaled a template to its base.
void s_SayScaled(const std::string& template_name, ImageSize from, ImageSize to);
void s_SayCannotScale(const std::string& template_name);
void s_SayWrote(const std::string& output_name);
// The picture of a skin could not be drawn for want of memory.
void s_SayCannotDraw(const std::string& picture_name);
// `error` is the system's failure of the write.
void s_SayCannotWrite(const std::string& output_name, const platform::SystemError& error);

}  // namespace woundmap
