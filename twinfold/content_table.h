#pragma once
// Members of a few bytes grouped by their bytes, which are their own key:
// an open-addressing table of the distinct contents seen so far, each with
// the first position it was seen at. The contents are copied into the
// table, side by side, so a lookup touches two small blocks of memory
// however large the archive's table is.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace twinfold {

class ContentTable {
  public:
    // The largest content the table holds.
    static constexpr std::size_t LARGEST = 32;

    // The position first added with the bytes `content` (at most LARGEST
    // of them), adding `position` for them when there is none; nothing when
    // the lookup would probe too long (digests that crowd one place), and
    // then nothing is added.
    std::optional<std::uint32_t> FindOrAdd(std::span<const std::uint8_t> content,
                                           std::uint64_t digest, std::uint32_t position);

  private:
    struct Content {
        std::uint8_t Bytes[LARGEST];
        std::uint32_t Size;
        std::uint32_t Position;
        std::uint64_t Digest;  // where it goes when the table grows
    };

    void Grow();

    // The digest's high half and the index in contents_ plus one (0: empty);
    // at most half of them used.
    std::vector<std::uint64_t> slots_;
    std::vector<Content> contents_;
};

}  // namespace twinfold
