#include "woundmap/generate.h"

#include <string>
#include <string_view>

#include "common/choice_prompt.h"
#include "common/exit_status.h"
#include "common/file_size_signal.h"
#include "common/replace_flags.h"
#include "imaging/blend.h"
#include "imaging/image_buffer.h"
#include "imaging/resample.h"
#include "imaging/tga_encode.h"
#include "woundmap/load_image.h"
#include "woundmap/messages.h"
#include "woundmap/skin_names.h"

namespace woundmap {
namespace {

// The images of the run, reused from one file to the next.
struct WorkingImages {
    imaging::ImageBuffer base;
    imaging::ImageBuffer damage;
    imaging::ImageBuffer work;
};

// What is known of one body part while its levels are made.
struct BodyPart {
    std::string_view prefix;
    std::string base_name;
};

// The job and what the run has learnt on its way: the answer Always adds
// REPLACE_ALWAYS to the replace flags for the rest of the run.
struct SkinRun {
    const SkinJob& job;
    int replace_flags;
};

// KEPT: the user answered No, or the old output is write-protected; FAILED:
// an input could not be used or the output not written, and a line said so.
enum class Outcome { WRITTEN, KEPT, FAILED };

ImageSize SizeOf(const imaging::ImageBuffer& image) {
    return {image.Width(), image.Height()};
}

bool SameSize(const imaging::ImageBuffer& a, const imaging::ImageBuffer& b) {
    return a.Width() == b.Width() && a.Height() == b.Height();
}

// How the template came to be laid over the base.
enum class Fitting { SAME_SIZE, SCALED, MISMATCHED, NO_MEMORY };

// With -Fit, a template of another size is scaled to the base's size.
Fitting FitTemplate(const SkinRun& run, WorkingImages& images) {
    if (SameSize(images.damage, images.base))
        return Fitting::SAME_SIZE;
    if (!run.job.FitTemplates)
        return Fitting::MISMATCHED;
    if (!imaging::s_ResampleImage(images.damage, images.damage, images.base.Width(),
                                  images.base.Height()))
        return Fitting::NO_MEMORY;
    return Fitting::SCALED;
}

Outcome WriteOutput(const std::string& output_name, const imaging::ImageBuffer& image) {
    if (const int error = imaging::s_SaveTGA(output_name, image); error != 0) {
        s_SayCannotWrite(output_name, error);
        return Outcome::FAILED;
    }
    s_SayWrote(output_name);
    return Outcome::WRITTEN;
}

Outcome MakeLevel(SkinRun& run, const BodyPart& part, int level, WorkingImages& images) {
    const std::string template_name = TemplateName(*run.job.ModelName, part.prefix, level);
    if (!s_LoadImage(true, template_name, images.damage))
        return Outcome::FAILED;
    const ImageSize template_size = SizeOf(images.damage);
    const Fitting fitting = FitTemplate(run, images);
    if (fitting == Fitting::NO_MEMORY) {
        s_SayCannotScale(template_name);
        return Outcome::FAILED;
    }
    if (!imaging::s_CopyImage(images.base, images.work)) {
        s_SayCopyFailed();
        return Outcome::FAILED;
    }
    imaging::s_BlendImage(images.work, images.damage, 0, 0);

    const std::string output_name = OutputName(part.prefix, *run.job.SkinSuffix, level);
    if (!common::u_ConfirmReplace(output_name, &run.replace_flags, common::REPLACE_ALWAYS))
        return Outcome::KEPT;
    // The blend refuses a template of another size, so the output is the
    // bare base; the user is told before it is written.
    if (fitting == Fitting::MISMATCHED)
        s_SaySizeMismatch(template_name, template_size, part.base_name, SizeOf(images.base));
    if (fitting == Fitting::SCALED)
        s_SayScaled(template_name, template_size, SizeOf(images.base));
    return WriteOutput(output_name, images.work);
}

}  // namespace

int s_GenerateSkins(const SkinJob& job) {
    const common::FileSizeSignalIgnored file_size_limit_is_an_error;
    SkinRun run{job, job.ReplaceFlags};
    WorkingImages images;
    bool any_failed = false;
    for (const std::string_view prefix : BODY_PART_PREFIXES) {
        const BodyPart part{prefix, BaseImageName(prefix, *job.SkinSuffix)};
        // Without its base neither output of the part can be made.
        if (!s_LoadImage(false, part.base_name, images.base)) {
            any_failed = true;
            continue;
        }
        for (int level = FIRST_DAMAGE_LEVEL; level <= LAST_DAMAGE_LEVEL; ++level)
            if (MakeLevel(run, part, level, images) == Outcome::FAILED)
                any_failed = true;
    }
    return any_failed ? common::EXIT_WORK_FAILED : common::EXIT_OK;
}

}  // namespace woundmap
