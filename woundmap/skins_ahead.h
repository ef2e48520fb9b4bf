#pragma once
// The damaged skins of a large run, made ahead on threads of their own while
// the run goes through its questions and writes, one output after another,
// in the order it always has. A worker only reads the inputs and computes:
// it prints nothing, asks nothing and writes no file. What does not go
// plainly on that quiet path (an input missing or damaged, memory short) is
// not made ahead; the run then makes it itself, in its turn, and says what
// it always says. An answer No drops what was made for that output.

#include <array>
#include <cstdint>
#include <future>
#include <thread>
#include <vector>

#include "imaging/image_buffer.h"
#include "woundmap/skin_job.h"
#include "woundmap/skin_names.h"
#include "woundmap/template_fit.h"

namespace woundmap {

// One output made ahead: the whole file, and how its template was fitted
// (SAME_SIZE, SCALED or MISMATCHED) from what size.
struct SkinMadeAhead {
    Fitting HowFitted = Fitting::SAME_SIZE;
    std::uint32_t TemplateWidth = 0;
    std::uint32_t TemplateHeight = 0;
    std::vector<std::uint8_t> File;
};

// True when the run is large enough to be worth the threads: the first
// part's base file holds at least this many bytes. Smaller runs start none.
inline constexpr std::uint64_t SKINS_AHEAD_MIN_BASE_BYTES = 1 << 20;
bool s_WorthMakingAhead(const SkinJob& job);

class SkinsAhead {
  public:
    static constexpr std::size_t PARTS = BODY_PART_PREFIXES.size();
    static constexpr int LEVELS = LAST_DAMAGE_LEVEL - FIRST_DAMAGE_LEVEL + 1;

    // Starts the work for every body part and level of the job, which must
    // outlive this object.
    explicit SkinsAhead(const SkinJob& job);
    SkinsAhead(const SkinsAhead&) = delete;
    SkinsAhead& operator=(const SkinsAhead&) = delete;
    // Waits for every worker.
    ~SkinsAhead() = default;

    // Waits for the part's base image; null when it was not loaded quietly.
    const imaging::ImageBuffer* Base(std::size_t part);
    // Waits for the output of the part's level; null when it was not made.
    // The caller may take the file's bytes.
    SkinMadeAhead* Skin(std::size_t part, int level);

  private:
    struct Part {
        imaging::ImageBuffer Base;
        bool HaveBase = false;
        std::promise<void> BaseDone;
        std::shared_future<void> BaseReady;
        std::array<SkinMadeAhead, LEVELS> Skins;
        std::array<bool, LEVELS> HaveSkin{};
        std::array<std::promise<void>, LEVELS> SkinDone;
        std::array<std::future<void>, LEVELS> SkinReady;
    };

    void LoadBase(std::size_t part);
    void MakeSkin(std::size_t part, int level);

    const SkinJob& job_;
    std::array<Part, PARTS> parts_;
    // Last, so that the workers are joined before what they fill goes.
    std::vector<std::jthread> workers_;
};

}  // namespace woundmap
