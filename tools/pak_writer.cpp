#include "tools/pak_writer.h"

#include <cstddef>
#include <limits>

#include "support/pak_bytes.h"

namespace tools {
namespace {

constexpr std::size_t kPakHeaderSize = 12;
constexpr std::size_t kPakEntrySize = 64;
constexpr std::size_t kPakNameSize = 56;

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
    if (kPakHeaderSize + data_bytes + kPakEntrySize * members.size() > kLimit)
        return std::nullopt;

    std::vector<pak_bytes::Member> stored;
    for (const PakMember& member : members)
        stored.push_back({member.Name, pak_bytes::AsText(member.Data)});
    return pak_bytes::AsBytes(pak_bytes::MakePak(stored));
}

}  // namespace tools
