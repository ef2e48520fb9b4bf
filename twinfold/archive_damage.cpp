#include "twinfold/archive_damage.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace twinfold {
namespace {

bool LiesOutside(const PakChunk& chunk, std::uint64_t file_length) {
    // Summed in 64 bits: a 32-bit sum could wrap and land inside.
    return chunk.Size > 0 && std::uint64_t{chunk.Offset} + chunk.Size > file_length;
}

// The bytes that hashing and comparing the members would read: each distinct
// stretch (place and size) once, since equal stretches are never read twice.
std::uint64_t DistinctBytesNamed(std::span<const PakChunk> chunks) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> stretches;
    stretches.reserve(chunks.size());
    for (const PakChunk& chunk : chunks)
        if (chunk.Size > 0)
            stretches.emplace_back(chunk.Offset, chunk.Size);
    // Archives usually store their members in directory order.
    if (!std::is_sorted(stretches.begin(), stretches.end()))
        std::sort(stretches.begin(), stretches.end());
    stretches.erase(std::unique(stretches.begin(), stretches.end()), stretches.end());
    std::uint64_t named = 0;
    for (const auto& stretch : stretches)
        named += stretch.second;
    return named;
}

}  // namespace

ArchiveDamage p_FindDamage(std::span<const PakChunk> chunks, std::uint64_t file_length) {
    for (std::uint32_t i = 0; i < chunks.size(); ++i)
        if (LiesOutside(chunks[i], file_length))
            return {ArchiveDamage::Kind::MEMBER_OUTSIDE, i};
    if (DistinctBytesNamed(chunks) > OVERLAP_ALLOWANCE * file_length)
        return {ArchiveDamage::Kind::OVERLAPPING, 0};
    return {};
}

}  // namespace twinfold
