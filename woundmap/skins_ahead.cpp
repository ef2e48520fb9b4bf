#include "woundmap/skins_ahead.h"

#include <string>

#include "common/files.h"
#include "common/platform/file.h"

namespace woundmap {
namespace {

std::size_t LevelIndex(int level) {
    return static_cast<std::size_t>(level - FIRST_DAMAGE_LEVEL);
}

// What memory running short stopped is left to the run.
template <class Result>
std::optional<Result> KeptAhead(Result result) {
    if (result.IsError() && IsShortOfMemory(result.Error()))
        return std::nullopt;
    return result;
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

SkinsAhead::SkinsAhead(const SkinJob& job, const ArchiveOpening& archive)
    : job_(job), archive_(archive) {
    for (Part& part : parts_) {
        part.BaseReady = part.BaseDone.get_future().share();
        for (std::size_t k = 0; k < LEVELS; ++k)
            part.SkinReady[k] = part.SkinDone[k].get_future();
    }
    // Per part: one worker loads the base while one per level waits for it
    // and makes its output.
    for (std::size_t p = 0; p < PARTS; ++p) {
        workers_.emplace_back([this, p] { LoadBase(p); });
        for (int level = FIRST_DAMAGE_LEVEL; level <= LAST_DAMAGE_LEVEL; ++level)
            workers_.emplace_back([this, p, level] { MakeSkin(p, level); });
    }
}

void SkinsAhead::LoadBase(std::size_t p) {
    Part& part = parts_[p];
    try {
        part.Base =
            KeptAhead(s_LoadBaseImage(BaseImageName(BODY_PART_PREFIXES[p], *job_.SkinSuffix)));
    } catch (...) {
        // Not loaded ahead: the run loads it itself.
        part.Base.reset();
    }
    part.BaseDone.set_value();
}

void SkinsAhead::MakeSkin(std::size_t p, int level) {
    Part& part = parts_[p];
    const std::size_t k = LevelIndex(level);
    part.BaseReady.wait();
    try {
        if (part.Base && !part.Base->IsError())
            part.Skins[k] = KeptAhead(
                s_MakeSkin(job_, archive_, BODY_PART_PREFIXES[p], level, part.Base->Value(), {}));
    } catch (...) {
        part.Skins[k].reset();
    }
    part.SkinDone[k].set_value();
}

const BaseLoading* SkinsAhead::Base(std::size_t p) {
    parts_[p].BaseReady.wait();
    return parts_[p].Base ? &*parts_[p].Base : nullptr;
}

std::optional<SkinMaking> SkinsAhead::TakeSkin(std::size_t p, int level) {
    Part& part = parts_[p];
    const std::size_t k = LevelIndex(level);
    if (part.SkinReady[k].valid())
        part.SkinReady[k].get();
    return std::move(part.Skins[k]);
}

}  // namespace woundmap
