#include "woundmap/generate.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/choice_prompt.h"
#include "common/exit_status.h"
#include "common/file_size_signal.h"
#include "common/replace_flags.h"
#include "common/worker_signals.h"
#include "imaging/blend.h"
#include "imaging/image_buffer.h"
#include "imaging/tga_encode.h"
#include "imaging/whole_file_writer.h"
#include "woundmap/load_image.h"
#include "woundmap/messages.h"
#include "woundmap/skin_names.h"
#include "woundmap/skins_ahead.h"
#include "woundmap/template_fit.h"

namespace woundmap {
namespace {

// The images of the run, reused from one file to the next.
struct WorkingImages {
    imaging::ImageBuffer Base;
    imaging::ImageBuffer Damage;
    imaging::ImageBuffer Work;
};

// What is known of one body part while its levels are made.
struct BodyPart {
    std::string_view Prefix;
    std::string BaseName;
};

// The job and what the run has learnt on its way: the answer Always adds
// REPLACE_ALWAYS to the job's replace flags for the rest of the run.
struct SkinRun {
    const SkinJob& Job;
    int& ReplaceFlags;
};

// KEPT: the user answered No, or the old output is write-protected; FAILED:
// an input could not be used or the output not written, and a line said so.
enum class Outcome { WRITTEN, KEPT, FAILED };

ImageSize SizeOf(const imaging::ImageBuffer& image) {
    return {image.Width(), image.Height()};
}

// How the level's skin came about, for the lines before it is written.
struct LevelMade {
    std::string TemplateName;
    ImageSize TemplateSize;
    Fitting HowFitted;
};

// Asks before an old output is replaced, says how the template was fitted,
// then has `write` put the file under the output's name (0 or the error).
Outcome OfferOutput(SkinRun& run, const BodyPart& part, int level, const LevelMade& made,
                    const imaging::ImageBuffer& base,
                    const std::function<int(const std::string&)>& write) {
    const std::string output_name = OutputName(part.Prefix, *run.Job.SkinSuffix, level);
    // The old file is not deleted here: the new one is renamed over it once
    // it is whole, so a write that fails leaves the old one as it was.
    if (common::u_AskReplace(output_name, &run.ReplaceFlags, common::REPLACE_ALWAYS) ==
        common::ReplaceVerdict::KEEP)
        return Outcome::KEPT;
    // The blend refuses a template of another size, so the output is the
    // bare base; the user is told before it is written.
    if (made.HowFitted == Fitting::MISMATCHED)
        s_SaySizeMismatch(made.TemplateName, made.TemplateSize, part.BaseName, SizeOf(base));
    if (made.HowFitted == Fitting::SCALED)
        s_SayScaled(made.TemplateName, made.TemplateSize, SizeOf(base));
    if (const int error = write(output_name); error != 0) {
        s_SayCannotWrite(output_name, error);
        return Outcome::FAILED;
    }
    s_SayWrote(output_name);
    return Outcome::WRITTEN;
}

Outcome MakeLevel(SkinRun& run, const BodyPart& part, int level, const imaging::ImageBuffer& base,
                  WorkingImages& images) {
    LevelMade made{TemplateName(*run.Job.ModelName, part.Prefix, level), {}, Fitting::SAME_SIZE};
    if (!s_LoadImage(true, made.TemplateName, images.Damage))
        return Outcome::FAILED;
    made.TemplateSize = SizeOf(images.Damage);
    made.HowFitted = s_FitTemplate(run.Job.FitTemplates, base, images.Damage);
    if (made.HowFitted == Fitting::NO_MEMORY) {
        s_SayCannotScale(made.TemplateName);
        return Outcome::FAILED;
    }
    if (!imaging::s_CopyImage(base, images.Work)) {
        s_SayCopyFailed();
        return Outcome::FAILED;
    }
    imaging::s_BlendImage(images.Work, images.Damage, 0, 0);
    return OfferOutput(run, part, level, made, base, [&](const std::string& output_name) {
        return imaging::s_SaveTGA(output_name, images.Work);
    });
}

// The same steps for a skin made ahead, whose file is ready to be written.
Outcome OfferMadeAhead(SkinRun& run, const BodyPart& part, int level, SkinMadeAhead& skin,
                       const imaging::ImageBuffer& base) {
    const LevelMade made{TemplateName(*run.Job.ModelName, part.Prefix, level),
                         {skin.TemplateWidth, skin.TemplateHeight},
                         skin.HowFitted};
    const Outcome outcome =
        OfferOutput(run, part, level, made, base, [&](const std::string& output_name) {
            return imaging::WriteWholeFile(output_name, skin.File, nullptr);
        });
    std::vector<std::uint8_t>().swap(skin.File);
    return outcome;
}

// The workers that make the skins ahead, when the run is large enough and
// threads can be had; none otherwise, and the run makes every skin itself.
void StartMakingAhead(const SkinJob& job, std::optional<SkinsAhead>& ahead) {
    if (!s_WorthMakingAhead(job))
        return;
    // The workers leave every signal to this thread, which runs the console.
    const common::SignalsKeptFromNewThreads signals_stay_here;
    try {
        ahead.emplace(job);
    } catch (const std::system_error&) {
        ahead.reset();
    }
}

}  // namespace

int s_GenerateSkins(const SkinJob& job) {
    const common::FileSizeSignalIgnored file_size_limit_is_an_error;
    SkinRun run{job, job.ReplaceFlags};
    WorkingImages images;
    std::optional<SkinsAhead> ahead;
    StartMakingAhead(job, ahead);
    bool any_failed = false;
    for (std::size_t p = 0; p < BODY_PART_PREFIXES.size(); ++p) {
        const BodyPart part{BODY_PART_PREFIXES[p],
                            BaseImageName(BODY_PART_PREFIXES[p], *job.SkinSuffix)};
        const imaging::ImageBuffer* base = ahead ? ahead->Base(p) : nullptr;
        const bool made_ahead = base != nullptr;
        // Without its base neither output of the part can be made.
        if (!made_ahead) {
            if (!s_LoadImage(false, part.BaseName, images.Base)) {
                any_failed = true;
                continue;
            }
            base = &images.Base;
        }
        for (int level = FIRST_DAMAGE_LEVEL; level <= LAST_DAMAGE_LEVEL; ++level) {
            SkinMadeAhead* skin = made_ahead ? ahead->Skin(p, level) : nullptr;
            const Outcome outcome = skin ? OfferMadeAhead(run, part, level, *skin, *base)
                                         : MakeLevel(run, part, level, *base, images);
            if (outcome == Outcome::FAILED)
                any_failed = true;
        }
    }
    return any_failed ? common::EXIT_WORK_FAILED : common::EXIT_OK;
}

}  // namespace woundmap
