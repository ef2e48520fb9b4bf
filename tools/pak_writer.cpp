#include "tools/pak_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

namespace tools {
namespace {

constexpr std::size_t kPakHeaderSize = 12;
constexpr std::size_t kPakEntrySize = 64;
constexpr std::size_t kPakNameSize = 56;
static_assert(kPakNameSize + 2 * sizeof(std::uint32_t) == kPakEntrySize);

void AppendLittle32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

void PutLittle32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePak(const std::vector<PakMember>& members) {
    std::size_t data_bytes = 0;
    for (const PakMember& member : members) {
        if (member.name.size() > kPakNameSize)
            return std::nullopt;
        data_bytes += member.data.size();
    }
    const std::size_t dict_length = kPakEntrySize * members.size();
    // Readers take positions below 2^31 only.
    constexpr auto kLimit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (kPakHeaderSize + data_bytes + dict_length > kLimit)
        return std::nullopt;

    std::vector<std::uint8_t> out(kPakHeaderSize);
    out[0] = 'P';
    out[1] = 'A';
    out[2] = 'C';
    out[3] = 'K';
    PutLittle32(out, 4, static_cast<std::uint32_t>(kPakHeaderSize + data_bytes));
    PutLittle32(out, 8, static_cast<std::uint32_t>(dict_length));

    std::vector<std::uint32_t> offsets;
    for (const PakMember& member : members) {
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), member.data.begin(), member.data.end());
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        std::array<char, kPakNameSize> name{};
        std::copy(members[i].name.begin(), members[i].name.end(), name.begin());
        out.insert(out.end(), name.begin(), name.end());
        AppendLittle32(out, offsets[i]);
        AppendLittle32(out, static_cast<std::uint32_t>(members[i].data.size()));
    }
    return out;
}

}  // namespace tools
