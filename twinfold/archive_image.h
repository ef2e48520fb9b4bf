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
};

// Finds, opens and locks the archive `name`. On a failure prints one line
// (see p_SayArchiveProblem) and returns nothing.
std::optional<HeldArchive> p_HoldArchive(const std::string& name);

// Checks the held archive and brings it into memory, as it was when it was
// opened; `name` is the archive's name as the user gave it, for the
// messages. On a failure, a damaged archive included, prints one line (see
// p_SayArchiveProblem) and returns nothing.
std::optional<ArchiveImage> p_ReadArchive(const HeldArchive& archive, const std::string& name);

}  // namespace twinfold
