#include "twinfold/fold.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <tuple>

#include "twinfold/content_table.h"

namespace twinfold {
namespace {

using Index = std::uint32_t;

// A member's place in the search order: by digest, then by size, then in
// directory order, so that every run of equal digests and sizes lists its
// members in directory order. Digests rarely tie, so most comparisons end
// at the first field.
struct SizeAndDigest {
    std::uint32_t Size;
    Index Position;
    std::uint64_t Digest;
    bool operator<(const SizeAndDigest& other) const {
        if (Digest != other.Digest)
            return Digest < other.Digest;
        return Size != other.Size ? Size < other.Size : Position < other.Position;
    }
};

class OwnerSearch {
  public:
    // Searches among the members that `subset` lists (in directory order);
    // the owners it gives are positions in `subset`.
    OwnerSearch(const MemberTable& members, std::span<const Index> subset,
                MemberHash hash)
        : members_(members), subset_(subset), hash_(hash), owners_(subset.size()) {
        std::iota(owners_.begin(), owners_.end(), Index{0});
    }

    std::vector<Index> Run() {
        // Small members are grouped by their bytes in a hash table, where
        // the bytes are the key: no sort. Should the digests crowd the
        // table (a hostile or weak digest), they join the sort below.
        const bool small_grouped = GroupSmallByBytes();
        std::vector<SizeAndDigest> order = Digested(SharingASize(small_grouped));
        std::sort(order.begin(), order.end());
        // Each run of equal sizes and digests is first taken to be one
        // content, owned by its first member; the members are then checked
        // against their owners in directory order, the same order as their
        // bytes, while the owners' bytes stay at hand. A run in which a check
        // fails (digests that collide) is folded again by its bytes.
        ForEachRun(order, [this](std::span<const SizeAndDigest> run) {
            for (const SizeAndDigest& member : run)
                owners_[member.Position] = run.front().Position;
        });
        std::vector<bool> collided(owners_.size());
        for (Index i = 0; i < owners_.size(); ++i)
            if (owners_[i] != i && !(small_grouped && IsSmall(Member(i))) &&
                !collided[owners_[i]] && !Equal(owners_[i], i))
                collided[owners_[i]] = true;
        std::vector<Index> run;
        ForEachRun(order, [&](std::span<const SizeAndDigest> members) {
            if (!collided[members.front().Position])
                return;
            run.clear();
            for (const SizeAndDigest& member : members)
                run.push_back(member.Position);
            FoldByBytes(run);
        });
        return std::move(owners_);
    }

  private:
    bool Equal(Index a, Index b) const { return p_CompareMemberBytes(Member(a), Member(b)) == 0; }

    // Calls `fold` with every run of two or more members of one size and
    // one digest in `order`, each run in directory order.
    template <typename Fold>
    static void ForEachRun(const std::vector<SizeAndDigest>& order, Fold fold) {
        for (std::size_t begin = 0, end = 0; begin < order.size(); begin = end) {
            end = begin + 1;
            while (end < order.size() && order[end].Size == order[begin].Size &&
                   order[end].Digest == order[begin].Digest)
                ++end;
            if (end - begin >= 2)
                fold(std::span(order).subspan(begin, end - begin));
        }
    }

    // Bytes in memory, few enough to be their own key; bytes of the image
    // are read only through their budget.
    static bool IsSmall(const MemberBytes& member) {
        return member.Size() <= ContentTable::LARGEST && member.Budget == nullptr;
    }

    // Gives every small member the first member in directory order with its
    // bytes; false, with every member its own owner again, when the table
    // of contents gives up.
    bool GroupSmallByBytes() {
        ContentTable table;
        for (Index i = 0; i < subset_.size(); ++i) {
            if (!IsSmall(Member(i)))
                continue;
            const std::optional<Index> first =
                table.FindOrAdd(Member(i).Stored, hash_(Member(i)), i);
            if (!first) {
                std::iota(owners_.begin(), owners_.end(), Index{0});
                return false;
            }
            owners_[i] = *first;
        }
        return true;
    }

    // The members whose size another member has too: only they can repeat
    // one. In directory order; without the small ones when they are grouped
    // already.
    std::vector<Index> SharingASize(bool small_grouped) const {
        const auto searched = [&](Index i) { return !small_grouped || !IsSmall(Member(i)); };
        std::vector<std::uint32_t> sizes;
        for (Index i = 0; i < subset_.size(); ++i)
            if (searched(i))
                sizes.push_back(Member(i).Size());
        std::sort(sizes.begin(), sizes.end());
        // Each size that two members or more have, once, in order.
        std::vector<std::uint32_t> shared;
        for (std::size_t k = 1; k < sizes.size(); ++k)
            if (sizes[k] == sizes[k - 1] && (shared.empty() || shared.back() != sizes[k]))
                shared.push_back(sizes[k]);
        sizes = {};
        std::vector<Index> sharing;
        for (Index i = 0; i < subset_.size(); ++i)
            if (searched(i) && std::binary_search(shared.begin(), shared.end(), Member(i).Size()))
                sharing.push_back(i);
        return sharing;
    }

    // Digests `positions` in the order their bytes lie in memory, which is
    // the archive's file order: the image is read once, front to back.
    std::vector<SizeAndDigest> Digested(std::vector<Index> positions) const {
        const auto before = [this](Index a, Index b) {
            return Member(a).Stored.data() < Member(b).Stored.data();
        };
        // Archives usually store their members in directory order.
        if (!std::is_sorted(positions.begin(), positions.end(), before))
            std::sort(positions.begin(), positions.end(), before);
        std::vector<SizeAndDigest> digested;
        digested.reserve(positions.size());
        for (Index i : positions)
            digested.push_back({Member(i).Size(), i, hash_(Member(i))});
        return digested;
    }

    // `run`, in directory order, holds members of one size and one digest
    // that are not all equal: they are sorted by their bytes, stably, so
    // each group of equal ones keeps its first as the owner.
    void FoldByBytes(std::vector<Index>& run) {
        std::stable_sort(run.begin(), run.end(), [this](Index a, Index b) {
            return p_CompareMemberBytes(Member(a), Member(b)) < 0;
        });
        Index owner = run.front();
        for (std::size_t k = 0; k < run.size(); ++k) {
            if (k > 0 && !Equal(run[k - 1], run[k]))
                owner = run[k];
            owners_[run[k]] = owner;
        }
    }

    const MemberBytes& Member(Index k) const { return members_[subset_[k]]; }

    const MemberTable& members_;
    std::span<const Index> subset_;
    MemberHash hash_;
    std::vector<Index> owners_;
};

// Two members that name the same stored bytes (the same place and the same
// size) are equal without reading them. For every member, the first member
// in directory order that names its bytes.
std::vector<Index> FirstNamingTheSameBytes(const MemberTable& members) {
    std::vector<Index> order(members.size());
    std::iota(order.begin(), order.end(), Index{0});
    const auto place = [&](Index i) {
        return std::tuple(reinterpret_cast<std::uintptr_t>(members[i].Stored.data()),
                          members[i].Stored.size());
    };
    const auto before = [&](Index a, Index b) {
        return place(a) != place(b) ? place(a) < place(b) : a < b;
    };
    // Archives usually store their members in directory order.
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::sort(order.begin(), order.end(), before);
    std::vector<Index> first(members.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        first[order[k]] =
            k > 0 && place(order[k - 1]) == place(order[k]) ? first[order[k - 1]] : order[k];
    return first;
}

}  // namespace

std::vector<std::uint32_t> p_FindOwners(const MemberTable& members, MemberHash hash) {
    // Only the first member naming each stretch of bytes is hashed and
    // compared, so the work is bounded by the distinct stretches, however many
    // entries repeat one.
    const std::vector<Index> first = FirstNamingTheSameBytes(members);
    std::vector<Index> distinct;
    distinct.reserve(members.size());
    for (Index i = 0; i < members.size(); ++i)
        if (first[i] == i)
            distinct.push_back(i);
    // `distinct` is in directory order, so the first of equal ones stays first.
    const std::vector<Index> distinct_owners = OwnerSearch(members, distinct, hash).Run();
    std::vector<Index> owners(members.size());
    for (std::size_t k = 0; k < distinct.size(); ++k)
        owners[distinct[k]] = distinct[distinct_owners[k]];
    for (Index i = 0; i < members.size(); ++i)
        owners[i] = owners[first[i]];
    return owners;
}

}  // namespace twinfold
