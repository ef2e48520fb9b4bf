/*
 * Finds a member's bytes by probing from the low bits of their digest, and adds them at the first
 * empty slot. The digest only chooses where to look; size and bytes decide equality. Slots refer
 * to contents by number, so growing rebuilds the slots alone.
 */
#include "twinfold/content_table.h"

#include <algorithm>
#include <cstring>

namespace twinfold {
namespace {

// Probes after which a lookup gives up; with the table at most half full
// and a sound digest, never reached.
constexpr std::size_t MAX_PROBES = 128;

constexpr std::size_t FIRST_SLOTS = 64;

std::uint32_t Low(std::uint64_t word) {
    return static_cast<std::uint32_t>(word & 0xFFFFFFFFu);
}

}  // namespace

std::optional<std::uint32_t> ContentTable::FindOrAdd(std::span<const std::uint8_t> content,
                                                     std::uint64_t digest,
                                                     std::uint32_t position) {
    // Growing first gives an empty table its slots before the mask is taken, and keeps half of
    // them free: the 33rd content turns 64 slots into 128.
    if (2 * (contents_.size() + 1) > slots_.size())
        Grow();
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t tag = digest >> 32;
    std::size_t at = digest & mask;
    for (std::size_t probes = 0; probes < MAX_PROBES; ++probes, at = (at + 1) & mask) {
        const std::uint64_t slot = slots_[at];
        if (slot == 0) {
            Content& added = contents_.emplace_back();
            std::copy(content.begin(), content.end(), added.Bytes);
            added.Size = static_cast<std::uint32_t>(content.size());
            added.Position = position;
            added.Digest = digest;
            // The size after adding is the index plus one, so a used slot is nonzero even when the
            // tag is 0.
            slots_[at] = tag << 32 | contents_.size();
            return position;
        }
        const Content& seen = contents_[Low(slot) - 1];
        if (slot >> 32 == tag && seen.Size == content.size() &&
            (content.empty() || std::memcmp(seen.Bytes, content.data(), content.size()) == 0))
            return seen.Position;
    }
    return std::nullopt;
}

void ContentTable::Grow() {
    slots_.assign(std::max(FIRST_SLOTS, 2 * slots_.size()), 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = 0; k < contents_.size(); ++k) {
        const Content& content = contents_[k];
        std::size_t at = content.Digest & mask;
        // The contents are already distinct, so none are compared; the free half guarantees that
        // this ends.
        while (slots_[at] != 0)
            at = (at + 1) & mask;
        slots_[at] = (content.Digest >> 32) << 32 | (k + 1);
    }
}

}  // namespace twinfold
