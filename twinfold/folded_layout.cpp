#include "twinfold/folded_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace twinfold {
namespace {

// Directory entries encoded at a time: 1 MiB.
constexpr std::size_t DIRECTORY_BLOCK = 16384;

}  // namespace

std::optional<pak::PakHeader> p_LayOutFolded(std::vector<PakChunk>& chunks) {
    // Summed in 64 bits, so that no sum wraps before it is checked.
    std::uint64_t stored = 0;
    for (std::uint32_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].IsUnique(i))
            stored += chunks[i].Size;
    const std::uint64_t dict_length = std::uint64_t{chunks.size()} * pak::PAK_ENTRY_SIZE;
    if (pak::PAK_HEADER_SIZE + stored + dict_length > pak::PAK_MAX_FILE_LENGTH)
        return std::nullopt;

    std::uint32_t position = pak::PAK_HEADER_SIZE;
    for (std::uint32_t i = 0; i < chunks.size(); ++i) {
        PakChunk& chunk = chunks[i];
        if (chunk.IsUnique(i)) {
            chunk.Offset = position;
            position += chunk.Size;
        } else {
            // The owner comes earlier, so it already has its new place.
            chunk.Offset = chunks[chunk.Owner].Offset;
        }
    }
    return pak::PakHeader{pak::PAK_SIGNATURE, position, static_cast<std::uint32_t>(dict_length)};
}

bool p_IsSameAsRead(const pak::PakHeader& header, std::span<const PakChunk> chunks,
                    const pak::PakHeader& old_header, std::span<const std::uint32_t> old_offsets,
                    std::uint64_t old_length) {
    // Names and sizes are written back as read, and every unique member's
    // bytes are taken from its old place; so when the header, the length and
    // every offset are as before, the stored members tile the same bytes and
    // the directory lies where it lay, and no byte can differ.
    const std::uint64_t length = std::uint64_t{header.DictOffset} + header.DictLength;
    if (length != old_length || header.Signature != old_header.Signature ||
        header.DictOffset != old_header.DictOffset || header.DictLength != old_header.DictLength)
        return false;
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].Offset != old_offsets[i])
            return false;
    return true;
}

void p_WriteFolded(const pak::PakHeader& header, std::span<const PakChunk> chunks,
                   GatherWriter& out) {
    std::array<std::uint8_t, pak::PAK_HEADER_SIZE> head{};
    pak::EncodePakHeader(header, head);
    out.Append(head);

    for (std::uint32_t i = 0; i < chunks.size(); ++i) {
        if (!chunks[i].IsUnique(i))
            continue;
        out.Append(chunks[i].Data.Stored);
    }

    // The directory a block at a time, each written before the next is
    // encoded, so that it never takes its whole length in memory.
    std::vector<std::uint8_t> block(std::min(chunks.size(), DIRECTORY_BLOCK) *
                                    pak::PAK_ENTRY_SIZE);
    for (std::size_t first = 0; first < chunks.size(); first += DIRECTORY_BLOCK) {
        const std::size_t count = std::min(DIRECTORY_BLOCK, chunks.size() - first);
        for (std::size_t k = 0; k < count; ++k) {
            const PakChunk& chunk = chunks[first + k];
            pak::EncodePakEntry(
                {chunk.Name, chunk.Offset, chunk.Size},
                std::span(block).subspan(k * pak::PAK_ENTRY_SIZE).first<pak::PAK_ENTRY_SIZE>());
        }
        out.Append(std::span(block).first(count * pak::PAK_ENTRY_SIZE));
        // head and block must stay in place until they are written.
        out.Flush();
    }
    out.Flush();
}

}  // namespace twinfold
