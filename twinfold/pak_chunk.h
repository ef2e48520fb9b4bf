#pragma once
// One directory entry of the archive being folded.

#include <cstdint>

#include "pak/pak_format.h"
#include "twinfold/member_bytes.h"

namespace twinfold {

struct PakChunk {
    pak::PakName Name{};       // the name field exactly as read, written back as is
    std::uint32_t Offset = 0;  // the old position after reading, the new one once laid out
    std::uint32_t Size = 0;    // never changed
    std::uint32_t Owner = 0;   // own index while unique; else the first identical member
    MemberBytes Data;          // a view into the archive's image

    bool IsUnique(std::uint32_t index) const { return Owner == index; }
};

}  // namespace twinfold
