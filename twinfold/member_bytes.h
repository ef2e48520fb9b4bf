#pragma once
// The contents of one archive member as the fold sees them: the bytes the
// archive file holds of it, followed by zeros up to its size when it reaches
// past the end of the file. Nothing is copied; the stored bytes are a view
// into the archive's image in memory, and what is read of them is counted
// against the image's budget, when there is one.

#include <cstdint>
#include <span>

namespace twinfold {

class ReadBudget;

struct MemberBytes {
    std::span<const std::uint8_t> Stored;  // never longer than size
    std::uint32_t Size = 0;
    ReadBudget* Budget = nullptr;  // told of the bytes read; none for bytes of no image

    std::uint64_t ZeroTail() const { return Size - Stored.size(); }
};

// Orders members by size, then by their bytes from the first on; 0 when they
// are identical. Stops at the first difference.
int p_CompareMemberBytes(const MemberBytes& a, const MemberBytes& b);

// A fast 64-bit digest of a member's bytes, used only to sort members with
// the same size before their bytes are compared; equal bytes give equal
// digests, whatever part of them lies past the end of the file.
std::uint64_t p_HashMemberBytes(const MemberBytes& member);

}  // namespace twinfold
