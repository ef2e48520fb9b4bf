#pragma once
// The folded archive's layout: the 12-byte header, the unique members' bytes
// back to back in directory order, then the whole directory.

#include <optional>
#include <span>
#include <vector>

#include "pak/pak_format.h"
#include "twinfold/gather_writer.h"
#include "twinfold/pak_chunk.h"

namespace twinfold {

// Gives each unique chunk its new Offset and each copy its owner's, and
// returns the new header. Returns nothing, with every Offset as it was, when
// the new archive would be longer than pak::PAK_MAX_FILE_LENGTH.
std::optional<pak::PakHeader> p_LayOutFolded(std::vector<PakChunk>& chunks);

// True when the laid-out archive (`header` and the chunks' new Offsets) is
// byte for byte the file it was read from: that file was `old_header`, with
// the entries at `old_offsets`, and `old_length` bytes long.
bool p_IsSameAsRead(const pak::PakHeader& header, std::span<const PakChunk> chunks,
                    const pak::PakHeader& old_header, std::span<const std::uint32_t> old_offsets,
                    std::uint64_t old_length);

// Appends the laid-out archive to `out` and flushes it.
void p_WriteFolded(const pak::PakHeader& header, std::span<const PakChunk> chunks,
                   GatherWriter& out);

}  // namespace twinfold
