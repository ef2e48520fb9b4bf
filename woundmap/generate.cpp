#include "woundmap/generate.h"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "common/choice_prompt.h"
#include "common/exit_status.h"
#include "common/file_size_signal.h"
#include "common/replace_flags.h"
#include "common/worker_signals.h"
#include "imaging/whole_file_writer.h"
#include "woundmap/load_image.h"
#include "woundmap/make_skin.h"
#include "woundmap/messages.h"
#include "woundmap/skin_names.h"
#include "woundmap/skins_ahead.h"

namespace woundmap {
namespace {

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

// Asks before an old output is replaced, says how the template was fitted,
// then writes the file under the output's name.
Outcome OfferOutput(SkinRun& run, const BodyPart& part, int level, const SkinMade& made,
                    const BaseImage& base) {
    const std::string output_name = OutputName(part.Prefix, *run.Job.SkinSuffix, level);
    // The old file is not deleted here: the new one is renamed over it once
    // it is whole, so a write that fails leaves the old one as it was.
    if (common::u_AskReplace(output_name, &run.ReplaceFlags, common::REPLACE_ALWAYS) ==
        common::ReplaceVerdict::KEEP)
        return Outcome::KEPT;
    const std::string template_name = TemplateName(*run.Job.ModelName, part.Prefix, level);
    const ImageSize base_size{base.Width(), base.Height()};
    // The output of a template of another size is the bare base; the user
    // is told before it is written.
    if (made.HowFitted == Fitting::MISMATCHED)
        s_SaySizeMismatch(template_name, made.TemplateSize, part.BaseName, base_size);
    if (made.HowFitted == Fitting::SCALED)
        s_SayScaled(template_name, made.TemplateSize, base_size);
    if (const platform::SystemError error =
            imaging::WriteWholeFile(output_name, made.File.Bytes(), nullptr)) {
        s_SayCannotWrite(output_name, error);
        return Outcome::FAILED;
    }
    s_SayWrote(output_name);
    return Outcome::WRITTEN;
}

// The workers that make the skins ahead, when the run is large enough and
// threads can be had; none otherwise, and the run makes every skin itself.
void StartMakingAhead(const SkinJob& job, const ArchiveOpening& archive,
                      std::optional<SkinsAhead>& ahead) {
    if (!s_WorthMakingAhead(job))
        return;
    // The workers leave every signal to this thread, which runs the console.
    const common::SignalsKeptFromNewThreads signals_stay_here;
    try {
        ahead.emplace(job, archive);
    } catch (const std::system_error&) {
        ahead.reset();
    }
}

// The part's base: loaded ahead, or else here.
const BaseLoading& PartBase(std::optional<SkinsAhead>& ahead, std::size_t p, const BodyPart& part,
                            std::optional<BaseLoading>& own) {
    if (const BaseLoading* loaded = ahead ? ahead->Base(p) : nullptr)
        return *loaded;
    own.emplace(s_LoadBaseImage(part.BaseName));
    return *own;
}

// Says the problem of one output, unless it is the missing archive and that
// has been said in this run already: the same line for each template would
// tell nothing new.
void SayOnce(const SkinProblem& problem, bool& archive_missing_said) {
    if (std::holds_alternative<MissingArchive>(problem) &&
        std::exchange(archive_missing_said, true))
        return;
    s_SayProblem(problem);
}

}  // namespace

int s_GenerateSkins(const SkinJob& job) {
    const common::FileSizeSignalIgnored file_size_limit_is_an_error;
    SkinRun run{job, job.ReplaceFlags};
    // Found and opened once; a problem with it is said for each template,
    // but that it is missing only once.
    const ArchiveOpening archive = s_OpenResourceArchive();
    bool archive_missing_said = false;
    std::optional<SkinsAhead> ahead;
    StartMakingAhead(job, archive, ahead);
    // The block of the last output written, reused for the next.
    imaging::FileBytes spare;
    bool any_failed = false;
    for (std::size_t p = 0; p < BODY_PART_PREFIXES.size(); ++p) {
        const BodyPart part{BODY_PART_PREFIXES[p],
                            BaseImageName(BODY_PART_PREFIXES[p], *job.SkinSuffix)};
        std::optional<BaseLoading> own_base;
        const BaseLoading& base = PartBase(ahead, p, part, own_base);
        // Without its base neither output of the part can be made.
        if (base.IsError()) {
            s_SayProblem(base.Error());
            any_failed = true;
            continue;
        }
        for (int level = FIRST_DAMAGE_LEVEL; level <= LAST_DAMAGE_LEVEL; ++level) {
            std::optional<SkinMaking> skin =
                ahead && !own_base ? ahead->TakeSkin(p, level) : std::nullopt;
            if (!skin)
                skin.emplace(
                    s_MakeSkin(job, archive, part.Prefix, level, base.Value(), std::move(spare)));
            if (skin->IsError()) {
                SayOnce(skin->Error(), archive_missing_said);
                any_failed = true;
                continue;
            }
            if (OfferOutput(run, part, level, skin->Value(), base.Value()) == Outcome::FAILED)
                any_failed = true;
            spare = std::move(skin->Value().File);
        }
    }
    return any_failed ? common::EXIT_WORK_FAILED : common::EXIT_OK;
}

}  // namespace woundmap
