#pragma once
// The damaged skins of a large run, made ahead on threads of their own while
// the run goes through its questions and writes, one output after another,
// in the order it always has. The workers run the same steps as the run
// (s_LoadBaseImage, s_MakeSkin) and keep what each hands back, problems
// included, for the run to say in its turn; they print, ask and write
// nothing. What memory running short stopped is not kept: the run makes it
// itself, in its turn.

#include <array>
#include <cstdint>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "woundmap/load_image.h"
#include "woundmap/make_skin.h"
#include "woundmap/skin_job.h"
#include "woundmap/skin_names.h"

namespace woundmap {

// True when the run is large enough to be worth the threads: the first
// part's base file holds at least this many bytes. Smaller runs start none.
inline constexpr std::uint64_t SKINS_AHEAD_MIN_BASE_BYTES = 1 << 20;
bool s_WorthMakingAhead(const SkinJob& job);

class SkinsAhead {
  public:
    static constexpr std::size_t PARTS = BODY_PART_PREFIXES.size();
    static constexpr int LEVELS = LAST_DAMAGE_LEVEL - FIRST_DAMAGE_LEVEL + 1;

    // Starts the work for every body part and level of the job; the job
    // and the archive must outlive this object.
    SkinsAhead(const SkinJob& job, const ArchiveOpening& archive);
    SkinsAhead(const SkinsAhead&) = delete;
    SkinsAhead& operator=(const SkinsAhead&) = delete;
    // Waits for every worker.
    ~SkinsAhead() = default;

    // Waits for the part's base image, loaded or refused; null when it was
    // not loaded ahead.
    const BaseLoading* Base(std::size_t part);
    // Waits for the output of the part's level, made or refused, and hands
    // it over; none when it was not made ahead.
    std::optional<SkinMaking> TakeSkin(std::size_t part, int level);

  private:
    struct Part {
        std::optional<BaseLoading> Base;
        std::promise<void> BaseDone;
        std::shared_future<void> BaseReady;
        std::array<std::optional<SkinMaking>, LEVELS> Skins;
        std::array<std::promise<void>, LEVELS> SkinDone;
        std::array<std::future<void>, LEVELS> SkinReady;
    };

    void LoadBase(std::size_t part);
    void MakeSkin(std::size_t part, int level);

    const SkinJob& job_;
    const ArchiveOpening& archive_;
    std::array<Part, PARTS> parts_;
    // Last, so that the workers are joined before what they fill goes.
    std::vector<std::jthread> workers_;
};

}  // namespace woundmap
