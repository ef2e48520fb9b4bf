#pragma once
// The archive to fold, in memory as one mapping of the whole file, and its
// directory as a table of chunks whose data are views into that image.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pak/pak_format.h"
#include "twinfold/archive_mapping.h"
#include "twinfold/pak_chunk.h"

namespace twinfold {

struct ArchiveImage {
    std::string path;  // the file that was read: the name, or its match in another case
    std::unique_ptr<ArchiveMapping> mapping;
    pak::PakHeader header;
    std::vector<PakChunk> chunks;  // in directory order; Owner set to the own index
};

// Opens and checks the archive `name` and brings it into memory; the file
// itself is closed again before this returns. On a failure prints one line
// (with the prefix "p_ShrinkPAK: ") and returns nothing.
std::optional<ArchiveImage> p_ReadArchive(const std::string& name);

}  // namespace twinfold
