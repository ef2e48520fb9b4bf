#pragma once
// The damaged skins of a large run, made ahead on threads of their own while
// the run goes through its questions and writes, one output after another,
// in the order it always has. The workers run the same steps as the run
// (s_LoadBaseImage, s_MakeSkin) and keep what each hands back, problems
// included, for the run to say in its turn; they print, ask and write
// nothing. An output whose name the run will not ask about is written
// beside its name ahead, and the run only puts it in place.
//
// Memory: the work is taken in the run's order, each piece only once the
// memory it may need fits a budget of six decoded bases and some room to
// spare; the run hands back what it is done with. What does not fit when
// the run needs it, or what memory running short stopped, is not made
// ahead: the run makes it itself, in its turn, as it would without threads.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "common/platform/worker_thread.h"
#include "imaging/file_bytes.h"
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
    // and the archive must outlive this object. Work no thread could be
    // started for is left to the run.
    SkinsAhead(const SkinJob& job, const ArchiveOpening& archive);
    SkinsAhead(const SkinsAhead&) = delete;
    SkinsAhead& operator=(const SkinsAhead&) = delete;
    // Stops the work not yet begun and waits for the rest.
    ~SkinsAhead();

    // Waits for the part's base image, loaded or refused; null when it was
    // not loaded ahead.
    const BaseLoading* Base(std::size_t part);
    // Waits for the output of the part's level, made or refused, and hands
    // it over; none when it was not made ahead.
    std::optional<SkinMaking> TakeSkin(std::size_t part, int level);
    // The run is done with the output it took; `file` is its block, which
    // the workers may reuse.
    void Done(std::size_t part, int level, imaging::FileBytes file);
    // The run is done with the part: its base goes.
    void DonePart(std::size_t part);
    // Memory ran short: nothing more is made ahead, and what was made for
    // the parts after this one goes, so that the run makes the rest itself
    // with all the memory there is.
    void GiveUp(std::size_t part);

  private:
    // Base p is piece 3p, level l of part p piece 3p + l: the run's order.
    static constexpr std::size_t PIECES = PARTS * (1 + LEVELS);
    struct Piece {
        std::uint64_t Held = 0;  // bytes of the budget it holds
        bool Finished = false;
    };

    std::uint64_t BaseCost(std::size_t part) const;
    std::uint64_t SkinCost(std::size_t part, int level) const;
    // What the start of the level's template says: its bytes in the
    // archive, and whether it is of its base's size. None when it is not
    // there (its load then fails at once).
    struct TemplateShape {
        std::uint64_t Bytes = 0;
        bool SameSizeAsBase = false;
    };
    std::optional<TemplateShape> ShapeOfTemplate(std::size_t part, int level) const;
    // Waits for the piece's turn and for the memory; false when the work
    // is to be left to the run.
    bool Reserve(std::size_t piece, std::uint64_t bytes);
    void Hold(std::size_t piece, std::uint64_t bytes);
    void Finish(std::size_t piece);
    void WaitFor(std::size_t piece);
    imaging::FileBytes TakeBlock();
    void KeepBlock(imaging::FileBytes block);

    void LoadBase(std::size_t part);
    void MakeSkin(std::size_t part, int level);

    const SkinJob& job_;
    const ArchiveOpening& archive_;
    // The job's as the run starts; answers later on are the run's alone.
    const int replace_flags_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t budget_ = 0;
    std::uint64_t held_ = 0;
    std::size_t next_piece_ = 0;  // the first whose turn has not come
    std::size_t run_waits_for_ = PIECES;
    bool stopped_ = false;
    std::array<Piece, PIECES> pieces_;
    std::vector<imaging::FileBytes> blocks_;  // handed back, held in the budget

    // Filled by the workers; read by the run once the piece is finished.
    std::array<std::uint64_t, PARTS> base_pixels_{};
    std::array<std::uint64_t, PARTS> base_file_bytes_{};
    std::array<bool, PARTS> base_kept_as_stored_{};
    std::array<ImageSize, PARTS> base_sizes_{};
    std::array<std::optional<BaseLoading>, PARTS> bases_;
    std::array<std::array<std::optional<SkinMaking>, LEVELS>, PARTS> skins_;

    // Last, so that the workers are joined before what they fill goes.
    std::vector<platform::WorkerThread> workers_;
};

}  // namespace woundmap
