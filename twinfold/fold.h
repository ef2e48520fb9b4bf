#pragma once
// Finding which members repeat an earlier one.

#include <cstdint>
#include <span>
#include <vector>

#include "twinfold/member_bytes.h"
#include "twinfold/pak_chunk.h"

namespace twinfold {

using MemberHash = std::uint64_t (*)(const MemberBytes&);

// The members' views where they are held: a list of views, or the table of
// chunks itself, so that the table need not be copied to be searched.
class MemberTable {
  public:
    MemberTable(std::span<const MemberBytes> members) : members_(members) {}
    MemberTable(const std::vector<MemberBytes>& members) : members_(members) {}
    MemberTable(std::span<const PakChunk> chunks) : chunks_(chunks) {}

    std::size_t size() const { return chunks_.empty() ? members_.size() : chunks_.size(); }
    const MemberBytes& operator[](std::size_t k) const {
        return chunks_.empty() ? members_[k] : chunks_[k].Data;
    }

  private:
    std::span<const MemberBytes> members_;
    std::span<const PakChunk> chunks_;
};

// For every member, the index of the first member (in directory order) whose
// bytes are identical to it: its own index when it is the first. Members
// whose views start at the same byte with the same lengths are equal without
// being read; small ones held in memory are grouped by their bytes in a
// table placed by `hash`; the others are grouped by size, then by `hash`,
// and only then compared byte for byte, so the result never depends on the
// digest and the cost grows with n log n, not with the square of the members
// of one size, and with the bytes of the distinct views, not with how often
// one repeats.
std::vector<std::uint32_t> p_FindOwners(const MemberTable& members,
                                        MemberHash hash = p_HashMemberBytes);

}  // namespace twinfold
