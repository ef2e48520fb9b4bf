/*
 * Checks every name and the total size first, then writes the header, the data and the directory.
 * The directory's offsets are summed up again in the order in which the data was appended, so both
 * loops must walk the members alike.
 */
#include "tools/pak_writer.h"

#include <cstddef>
#include <limits>

namespace tools {
namespace {

constexpr std::size_t kPakHeaderSize = 12;
constexpr std::size_t kPakEntrySize = 64;
constexpr std::size_t kPakNameSize = 56;

void PutLe32(std::vector<std::uint8_t>& out, std::size_t value) {
    // Lowest byte first: 300 becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i) & 0xFF));
}

// The name NUL-padded to its field, then the member's offset and size.
void PutEntry(std::vector<std::uint8_t>& out, const PakMember& member, std::size_t offset) {
    out.insert(out.end(), member.Name.begin(), member.Name.end());
    // Relies on the length check in EncodePak. A 10-byte name gets 46 zeros, a 56-byte name none.
    out.resize(out.size() + kPakNameSize - member.Name.size(), 0);
    PutLe32(out, offset);
    PutLe32(out, member.Data.size());
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePak(const std::vector<PakMember>& members) {
    std::size_t data_bytes = 0;
    for (const PakMember& member : members) {
        if (member.Name.size() > kPakNameSize)
            return std::nullopt;
        data_bytes += member.Data.size();
    }
    // Readers take positions below 2^31 only.
    constexpr auto kLimit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    const std::size_t directory_offset = kPakHeaderSize + data_bytes;
    if (directory_offset + kPakEntrySize * members.size() > kLimit)
        return std::nullopt;

    std::vector<std::uint8_t> archive = {'P', 'A', 'C', 'K'};
    PutLe32(archive, directory_offset);
    PutLe32(archive, kPakEntrySize * members.size());
    for (const PakMember& member : members)
        archive.insert(archive.end(), member.Data.begin(), member.Data.end());
    // The first member follows the header at 12; if it holds 100 bytes, the second starts at 112.
    std::size_t offset = kPakHeaderSize;
    for (const PakMember& member : members) {
        PutEntry(archive, member, offset);
        offset += member.Data.size();
    }
    return archive;
}

}  // namespace tools
