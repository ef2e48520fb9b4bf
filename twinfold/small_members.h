#pragma once
// Members of a few bytes are kept in the table itself: their bytes are
// copied out of the archive's image once, front to back, into one block, and
// their views point there from then on. Comparing them then never touches
// the image again, however many there are and wherever they lie.

#include <cstdint>
#include <span>
#include <vector>

#include "twinfold/pak_chunk.h"

namespace twinfold {

// The largest member kept in the table.
inline constexpr std::uint32_t SMALL_MEMBER = 32;

// Copies the stored bytes of every member of at most SMALL_MEMBER bytes into
// `kept` (which it sizes once, so the views stay valid while `kept` lives
// and is not changed) in file order, and points each such member's view at
// its copy. Entries that name the same stretch share one copy, so they stay
// equal without being read.
void p_KeepSmallMembers(std::span<PakChunk> chunks, std::vector<std::uint8_t>& kept);

}  // namespace twinfold
