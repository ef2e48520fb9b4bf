#include "twinfold/archive_damage.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace twinfold {
namespace {

bool LiesOutside(const PakChunk& chunk, std::uint64_t file_length) {
    // Summed in 64 bits: a 32-bit sum could wrap and land inside.
    return chunk.Size > 0 && std::uint64_t{chunk.Offset} + chunk.Size > file_length;
}

using Stretch = std::pair<std::uint32_t, std::uint32_t>;  // offset, size

// The bytes that hashing and comparing the members would read: each distinct
// stretch (place and size) once, since equal stretches are never read twice.
std::uint64_t DistinctBytesNamed(std::span<const PakChunk> chunks) {
    // Archives usually store their members in directory order: then one pass
    // counts each stretch unless it repeats the one before.
    std::uint64_t named = 0;
    std::optional<Stretch> previous;
    bool in_order = true;
    for (const PakChunk& chunk : chunks) {
        if (chunk.Size == 0)
            continue;
        const Stretch stretch(chunk.Offset, chunk.Size);
        if (previous && stretch < *previous) {
            in_order = false;
            break;
        }
        if (!previous || stretch != *previous)
            named += stretch.second;
        previous = stretch;
    }
    if (in_order)
        return named;
    std::vector<Stretch> stretches;
    stretches.reserve(chunks.size());
    for (const PakChunk& chunk : chunks)
        if (chunk.Size > 0)
            stretches.emplace_back(chunk.Offset, chunk.Size);
    std::sort(stretches.begin(), stretches.end());
    stretches.erase(std::unique(stretches.begin(), stretches.end()), stretches.end());
    named = 0;
    for (const Stretch& stretch : stretches)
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
