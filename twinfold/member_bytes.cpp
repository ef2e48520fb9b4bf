#include "twinfold/member_bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "twinfold/read_budget.h"

namespace twinfold {
namespace {

constexpr std::uint64_t K1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t K2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t K3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t K4 = 0x85EBCA77C2B2AE63ULL;

// Long members are read a window at a time, each counted once it is read,
// so that the image can give back its pages in the middle of one.
constexpr std::size_t WINDOW = std::size_t{1} << 20;

void Spend(ReadBudget* budget, std::size_t bytes) {
    if (budget != nullptr)
        budget->Spend(bytes);
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Native byte order is fine: digests never leave the process.
std::uint64_t Load64(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::uint64_t Mix(std::uint64_t lane, std::uint64_t word) {
    return std::rotl(lane + word * K2, 31) * K1;
}

std::uint64_t Avalanche(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 33);
}

// Four independent lanes keep the multipliers busy on long members.
std::uint64_t HashBytes(std::span<const std::uint8_t> bytes, ReadBudget* budget) {
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    std::uint64_t lanes[4] = {K1 + K2, K2, 0, K4};
    while (left >= 32) {
        // Whole blocks of 32 bytes, a window at a time.
        const std::size_t window = std::min(WINDOW, left & ~std::size_t{31});
        for (const std::uint8_t* end = at + window; at < end; at += 32) {
            for (int i = 0; i < 4; ++i)
                lanes[i] = Mix(lanes[i], Load64(at + 8 * i));
        }
        left -= window;
        Spend(budget, window);
    }
    std::uint64_t h = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) +
                      std::rotl(lanes[3], 18);
    for (; left >= 8; at += 8, left -= 8)
        h = Mix(h, Load64(at));
    for (; left > 0; ++at, --left)
        h = Mix(h, *at ^ K3);
    return Avalanche(h ^ bytes.size() * K3);
}

}  // namespace

int p_CompareMemberBytes(const MemberBytes& a, const MemberBytes& b) {
    if (a.Size() != b.Size())
        return a.Size() < b.Size() ? -1 : 1;
    if (a.Stored.size() <= WINDOW && a.Budget == nullptr && b.Budget == nullptr)
        return a.Stored.empty() ? 0 : Sign(std::memcmp(a.Stored.data(), b.Stored.data(), a.Stored.size()));
    for (std::size_t at = 0; at < a.Stored.size(); at += WINDOW) {
        const std::size_t window = std::min(WINDOW, a.Stored.size() - at);
        const int order = std::memcmp(a.Stored.data() + at, b.Stored.data() + at, window);
        if (order != 0)
            return Sign(order);
        Spend(a.Budget, window);
        Spend(b.Budget, window);
    }
    return 0;
}

std::uint64_t p_HashMemberBytes(const MemberBytes& member) {
    return HashBytes(member.Stored, member.Budget);
}

}  // namespace twinfold
