#pragma once
// How much of the archive's image the fold keeps in memory. Every stretch
// of member bytes that is read is counted here, and each time another
// RELEASE_STEP bytes have been counted the image gives its pages back; what
// is read again later comes back from the file. So the memory the image
// holds stays below RELEASE_STEP, whatever the archive's size.

#include <cstddef>

#include "twinfold/archive_mapping.h"

namespace twinfold {

class ReadBudget {
  public:
    static constexpr std::size_t RELEASE_STEP = std::size_t{32} << 20;
    // Touching a page brings in its neighbours too (Linux maps the 64 KiB
    // around it), so each stretch read counts for that much more at either
    // end; without it, thousands of small members would hold many times
    // their own size.
    static constexpr std::size_t NEIGHBOURS = std::size_t{64} << 10;

    explicit ReadBudget(const ArchiveMapping& mapping) : mapping_(mapping) {}
    ReadBudget(const ReadBudget&) = delete;
    ReadBudget& operator=(const ReadBudget&) = delete;

    // A stretch of `bytes` more of the image has just been read.
    void Spend(std::size_t bytes) {
        read_ += bytes + 2 * NEIGHBOURS;
        if (read_ < RELEASE_STEP)
            return;
        mapping_.Release();
        read_ = 0;
    }

  private:
    const ArchiveMapping& mapping_;
    std::size_t read_ = 0;
};

}  // namespace twinfold
