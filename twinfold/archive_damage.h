#pragma once
// Damage that the format's own checks let through but that makes an archive
// unfit to fold: a member that lies outside the file (a truncated download, a
// corrupt size field), or members that overlap so much that comparing them
// would cost far more than reading the file.

#include <cstdint>
#include <span>

#include "twinfold/pak_chunk.h"

namespace twinfold {

// Members may overlap, but the distinct stretches of bytes they name may
// together be at most this many times the file's length. An archive that a
// packer or twinfold wrote never names more than the file's length.
inline constexpr std::uint64_t OVERLAP_ALLOWANCE = 2;

struct ArchiveDamage {
    enum class Kind { NONE, MEMBER_OUTSIDE, OVERLAPPING };
    Kind What = Kind::NONE;
    std::uint32_t Member = 0;  // MEMBER_OUTSIDE: the first such member
};

// A member of size 0 is never outside, wherever its offset points.
ArchiveDamage p_FindDamage(std::span<const PakChunk> chunks, std::uint64_t file_length);

}  // namespace twinfold
