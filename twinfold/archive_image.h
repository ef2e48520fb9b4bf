#pragma once
// The archive to fold, in memory as one mapping of the whole file, and its
// directory as a table of chunks whose data are views into that image. Only
// what has been read lately is held in memory (see ReadBudget).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pak/pak_format.h"
#include "twinfold/archive_mapping.h"
#include "twinfold/archive_problem.h"
#include "twinfold/held_archive.h"
#include "twinfold/pak_chunk.h"
#include "twinfold/read_budget.h"

namespace twinfold {

struct ArchiveImage {
    std::unique_ptr<ArchiveMapping> Mapping;
    // What the members' views count their reads against; it keeps the
    // memory that the mapping holds small.
    std::unique_ptr<ReadBudget> Budget;
    pak::PakHeader Header;
    std::vector<PakChunk> Chunks;  // in directory order; Owner set to the own index
    // The bytes of the members small enough to be kept in the table (see
    // p_KeepSmallMembers); their views point here, not into the mapping.
    std::vector<std::uint8_t> SmallMembers;
};

// Finds the archive `name` as it was typed (see common::u_ResolveFileName:
// each part of the name as typed first), opens it for `use` and locks it
// into `archive`. Prints nothing; on a failure returns the problem and
// leaves `archive` empty.
ArchiveProblem p_HoldArchive(const std::string& name, ArchiveUse use,
                             std::optional<HeldArchive>& archive);

// Checks the held archive and brings it into `image`, as it was when it was
// opened. Prints nothing; on a failure, a damaged archive included, returns
// the problem and leaves `image` empty.
ArchiveProblem p_ReadArchive(const HeldArchive& archive, std::optional<ArchiveImage>& image);

}  // namespace twinfold
