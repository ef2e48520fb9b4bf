#pragma once
// The contents of one archive member as the fold sees them: a view of its
// bytes, every one of them in the file (a member that reaches past the end is
// refused before it is compared). Nothing is copied for it; the view is into
// the archive's image in memory, or into the table's copy of a small member,
// and what is read of the image is counted against its budget.

#include <cstdint>
#include <span>

namespace twinfold {

class ReadBudget;

struct MemberBytes {
    std::span<const std::uint8_t> Stored;  // all of the member's bytes
    ReadBudget* Budget = nullptr;  // told of the bytes read; none for bytes of no image

    std::uint32_t Size() const { return static_cast<std::uint32_t>(Stored.size()); }
};

// Orders members by size, then by their bytes from the first on; 0 when they
// are identical. Stops at the first difference.
int p_CompareMemberBytes(const MemberBytes& a, const MemberBytes& b);

// A fast 64-bit digest of a member's bytes, used only to sort members with
// the same size before their bytes are compared.
std::uint64_t p_HashMemberBytes(const MemberBytes& member);

}  // namespace twinfold
