#include "twinfold/small_members.h"

#include <algorithm>
#include <cstring>

namespace twinfold {
namespace {

bool IsSmall(const PakChunk& chunk) {
    return chunk.Size <= SMALL_MEMBER;
}

// Where a member's bytes lie in the image, for the order of the copy.
auto PlaceOf(const PakChunk& chunk) {
    return std::pair(chunk.Data.Stored.data(), chunk.Data.Stored.size());
}

// The bytes of the distinct stretches that `small`, in file order, names.
std::size_t DistinctBytes(std::span<const PakChunk> chunks, std::span<const std::uint32_t> small) {
    std::size_t total = 0;
    for (std::size_t k = 0; k < small.size(); ++k)
        if (k == 0 || PlaceOf(chunks[small[k]]) != PlaceOf(chunks[small[k - 1]]))
            total += chunks[small[k]].Data.Stored.size();
    return total;
}

}  // namespace

void p_KeepSmallMembers(std::span<PakChunk> chunks, std::vector<std::uint8_t>& kept) {
    const auto before = [&](std::uint32_t a, std::uint32_t b) {
        return PlaceOf(chunks[a]) != PlaceOf(chunks[b]) ? PlaceOf(chunks[a]) < PlaceOf(chunks[b])
                                                        : a < b;
    };
    // Archives usually store their members in directory order: then one
    // pass lists them in file order and counts the bytes to keep.
    std::vector<std::uint32_t> small;
    bool in_file_order = true;
    std::size_t total = 0;
    for (std::uint32_t i = 0; i < chunks.size(); ++i) {
        if (!IsSmall(chunks[i]))
            continue;
        in_file_order = in_file_order && (small.empty() || before(small.back(), i));
        if (small.empty() || PlaceOf(chunks[small.back()]) != PlaceOf(chunks[i]))
            total += chunks[i].Data.Stored.size();
        small.push_back(i);
    }
    if (!in_file_order) {
        std::sort(small.begin(), small.end(), before);
        total = DistinctBytes(chunks, small);
    }
    kept.assign(total, 0);
    std::size_t at = 0;
    std::pair<const std::uint8_t*, std::size_t> previous{};  // in the image
    std::span<const std::uint8_t> previous_copy;
    for (const std::uint32_t i : small) {
        MemberBytes& data = chunks[i].Data;
        const auto place = PlaceOf(chunks[i]);
        if (place != previous || data.Stored.empty()) {
            if (!data.Stored.empty())
                std::memcpy(kept.data() + at, data.Stored.data(), data.Stored.size());
            previous_copy = std::span<const std::uint8_t>(kept.data() + at, data.Stored.size());
            at += data.Stored.size();
            previous = place;
        }
        data.Stored = previous_copy;
        data.Budget = nullptr;  // no longer read from the image
    }
}

}  // namespace twinfold
