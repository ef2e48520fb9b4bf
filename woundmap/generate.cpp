#include "woundmap/generate.h"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "common/choice_prompt.h"
#include "common/exit_status.h"
#include "common/platform/file_size_signal.h"
#include "common/platform/file_system.h"
#include "common/platform/worker_signals.h"
#include "common/replace_flags.h"
#include "imaging/pending_file.h"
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
    // An output written, whose folder is synced once all are.
    std::optional<std::string> SyncFolderAtEnd;
};

// KEPT: the user answered No, or the old output is write-protected; FAILED:
// an input could not be used or the output not written, and a line said so.
enum class Outcome { WRITTEN, KEPT, FAILED };

// The output under its name: the file written ahead put in place, or the
// bytes written now. The folder is synced once, at the end of the run.
platform::SystemError PutInPlace(const std::string& output_name, SkinMade& made) {
    if (made.WrittenAhead)
        return made.Pending ? made.Pending->PutInPlace() : made.WriteError;
    std::optional<imaging::PendingFile> pending;
    if (const platform::SystemError error =
            imaging::PendingFile::Begin(output_name, made.File.Bytes(), pending))
        return error;
    return pending->PutInPlace();
}

// Asks before an old output is replaced, says how the template was fitted,
// then writes the file under the output's name.
Outcome OfferOutput(SkinRun& run, const BodyPart& part, int level, SkinMade& made,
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
    if (const platform::SystemError error = PutInPlace(output_name, made)) {
        s_SayCannotWrite(output_name, error);
        return Outcome::FAILED;
    }
    s_SayWrote(output_name);
    run.SyncFolderAtEnd = output_name;
    return Outcome::WRITTEN;
}

// The workers that make the skins ahead, when the run is large enough and
// threads can be had; none otherwise, and the run makes every skin itself.
void StartMakingAhead(const SkinJob& job, const ArchiveOpening& archive,
                      std::optional<SkinsAhead>& ahead) {
    if (!s_WorthMakingAhead(job))
        return;
    // The workers leave every signal to this thread, which runs the console.
    const platform::SignalsKeptFromNewThreads signals_stay_here;
    try {
        ahead.emplace(job, archive);
    } catch (const std::system_error&) {
        ahead.reset();
    }
}

// The part's base: loaded ahead, or else here, and from then on the run
// makes everything itself.
const BaseLoading& PartBase(std::optional<SkinsAhead>& ahead, std::size_t p, const BodyPart& part,
                            std::optional<BaseLoading>& own) {
    if (const BaseLoading* loaded = ahead ? ahead->Base(p) : nullptr)
        return *loaded;
    if (ahead)
        ahead->GiveUp(p);
    own.emplace(s_LoadBaseImage(part.BaseName));
    return *own;
}

// The output of the part's level: made ahead, or else here, and from then
// on the run makes everything itself.
SkinMaking LevelSkin(const SkinJob& job, const ArchiveOpening& archive,
                     std::optional<SkinsAhead>& ahead, std::size_t p, int level,
                     const BaseImage& base, imaging::FileBytes& spare, bool& made_ahead) {
    made_ahead = false;
    if (ahead) {
        if (std::optional<SkinMaking> skin = ahead->TakeSkin(p, level)) {
            made_ahead = true;
            return std::move(*skin);
        }
        ahead->GiveUp(p);
    }
    return s_MakeSkin(job, archive, BODY_PART_PREFIXES[p], level, base, std::move(spare));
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

int s_GenerateSkins(SkinJob& job) {
    const platform::FileSizeSignalIgnored file_size_limit_is_an_error;
    SkinRun run{job, job.ReplaceFlags, std::nullopt};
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
            bool made_ahead = false;
            SkinMaking skin =
                LevelSkin(job, archive, ahead, p, level, base.Value(), spare, made_ahead);
            if (skin.IsError())
                SayOnce(skin.Error(), archive_missing_said);
            if (skin.IsError() ||
                OfferOutput(run, part, level, skin.Value(), base.Value()) == Outcome::FAILED)
                any_failed = true;
            imaging::FileBytes used;
            if (!skin.IsError())
                used = std::move(skin.Value().File);
            if (made_ahead)
                ahead->Done(p, level, std::move(used));
            else
                spare = std::move(used);
        }
        if (ahead && !own_base)
            ahead->DonePart(p);
    }
    // The renames reach the disk in one step for all of them.
    if (run.SyncFolderAtEnd)
        platform::SyncFolderOf(*run.SyncFolderAtEnd);
    return any_failed ? common::EXIT_WORK_FAILED : common::EXIT_OK;
}

}  // namespace woundmap
