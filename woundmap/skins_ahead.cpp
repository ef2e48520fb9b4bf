#include "woundmap/skins_ahead.h"

#include <functional>
#include <string>

#include "common/files.h"
#include "common/platform/file.h"
#include "imaging/blend.h"
#include "imaging/tga_encode.h"
#include "woundmap/load_image.h"

namespace woundmap {
namespace {

std::size_t LevelIndex(int level) {
    return static_cast<std::size_t>(level - FIRST_DAMAGE_LEVEL);
}

// The template laid over a copy of the base, encoded: false when any step
// would have printed a problem. The template is read while the base may
// still be on its way; `base` waits for it (null when it could not be had).
bool MakeQuietly(const SkinJob& job, std::string_view prefix, int level,
                 const std::function<const imaging::ImageBuffer*()>& wait_for_base,
                 SkinMadeAhead& skin) {
    imaging::ImageBuffer damage;
    if (!LoadImageQuietly(true, TemplateName(*job.ModelName, prefix, level), damage))
        return false;
    const imaging::ImageBuffer* waited = wait_for_base();
    if (waited == nullptr)
        return false;
    const imaging::ImageBuffer& base = *waited;
    skin.TemplateWidth = damage.Width();
    skin.TemplateHeight = damage.Height();
    skin.HowFitted = s_FitTemplate(job.FitTemplates, base, damage);
    if (skin.HowFitted == Fitting::NO_MEMORY)
        return false;
    imaging::ImageBuffer work;
    if (!imaging::s_CopyImage(base, work))
        return false;
    imaging::s_BlendImage(work, damage, 0, 0);
    imaging::s_FreeImage(damage);
    skin.File = imaging::EncodeTGA(work);
    return true;
}

}  // namespace

bool s_WorthMakingAhead(const SkinJob& job) {
    const std::string path =
        common::u_ResolveFileName(BaseImageName(BODY_PART_PREFIXES[0], *job.SkinSuffix));
    if (path.empty())
        return false;
    std::optional<platform::File> file;
    return !platform::File::OpenForRead(path, file) && file->Length() >= SKINS_AHEAD_MIN_BASE_BYTES;
}

SkinsAhead::SkinsAhead(const SkinJob& job) : job_(job) {
    for (Part& part : parts_) {
        part.BaseReady = part.BaseDone.get_future().share();
        for (std::size_t k = 0; k < LEVELS; ++k)
            part.SkinReady[k] = part.SkinDone[k].get_future();
    }
    // Per part: one worker loads the base while one per level loads its
    // template, then lays it over the base once that is there.
    for (std::size_t p = 0; p < PARTS; ++p) {
        workers_.emplace_back([this, p] { LoadBase(p); });
        for (int level = FIRST_DAMAGE_LEVEL; level <= LAST_DAMAGE_LEVEL; ++level)
            workers_.emplace_back([this, p, level] { MakeSkin(p, level); });
    }
}

void SkinsAhead::LoadBase(std::size_t p) {
    Part& part = parts_[p];
    try {
        part.HaveBase = LoadImageQuietly(
            false, BaseImageName(BODY_PART_PREFIXES[p], *job_.SkinSuffix), part.Base);
    } catch (...) {
        // Not made ahead: the run loads it itself and meets the problem there.
        part.HaveBase = false;
    }
    part.BaseDone.set_value();
}

void SkinsAhead::MakeSkin(std::size_t p, int level) {
    Part& part = parts_[p];
    const std::size_t k = LevelIndex(level);
    const auto wait_for_base = [&part]() -> const imaging::ImageBuffer* {
        part.BaseReady.wait();
        return part.HaveBase ? &part.Base : nullptr;
    };
    try {
        part.HaveSkin[k] =
            MakeQuietly(job_, BODY_PART_PREFIXES[p], level, wait_for_base, part.Skins[k]);
    } catch (...) {
        part.HaveSkin[k] = false;
    }
    part.SkinDone[k].set_value();
}

const imaging::ImageBuffer* SkinsAhead::Base(std::size_t p) {
    parts_[p].BaseReady.wait();
    return parts_[p].HaveBase ? &parts_[p].Base : nullptr;
}

SkinMadeAhead* SkinsAhead::Skin(std::size_t p, int level) {
    Part& part = parts_[p];
    const std::size_t k = LevelIndex(level);
    if (part.SkinReady[k].valid())
        part.SkinReady[k].get();
    return part.HaveSkin[k] ? &part.Skins[k] : nullptr;
}

}  // namespace woundmap
