#pragma once
// Builders of PAK archive bytes for the tests, benchmarks and fuzz targets,
// written from the file layout (12-byte header, 64-byte entries,
// little-endian fields) independently of the programs' code, which the tests
// hold to these bytes. Archives are held in std::string, one char per byte;
// AsBytes gives the same bytes as a vector.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pak_bytes {

inline std::vector<std::uint8_t> AsBytes(std::string_view bytes) {
    return {bytes.begin(), bytes.end()};
}

inline std::string AsText(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

inline std::string Le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
}

inline std::string Header(std::uint32_t dict_offset, std::uint32_t dict_length,
                          std::string_view signature = "PACK") {
    std::string bytes(signature);
    bytes += Le32(dict_offset);
    bytes += Le32(dict_length);
    return bytes;
}

// A name field: the given bytes (which may hold NULs) padded with NULs to 56.
inline std::string NameField(std::string_view name) {
    std::string field(name);
    field.resize(56, '\0');
    return field;
}

inline std::string Entry(std::string_view name, std::uint32_t offset, std::uint32_t size) {
    std::string bytes = NameField(name);
    bytes += Le32(offset);
    bytes += Le32(size);
    return bytes;
}

struct Listed {
    std::string name;
    std::uint32_t offset;
    std::uint32_t size;
};

// The header, then `data` from position 12, then the listed entries.
inline std::string PakWithData(std::string_view data, const std::vector<Listed>& entries) {
    std::string bytes = Header(static_cast<std::uint32_t>(12 + data.size()),
                               static_cast<std::uint32_t>(64 * entries.size()));
    bytes += data;
    for (const Listed& entry : entries)
        bytes += Entry(entry.name, entry.offset, entry.size);
    return bytes;
}

struct Member {
    std::string name;
    std::string data;
};

// Every member's bytes stored back to back after the header, in order.
inline std::string MakePak(const std::vector<Member>& members) {
    std::string data;
    std::vector<Listed> entries;
    for (const Member& member : members) {
        entries.push_back({member.name, static_cast<std::uint32_t>(12 + data.size()),
                           static_cast<std::uint32_t>(member.data.size())});
        data += member.data;
    }
    return PakWithData(data, entries);
}

}  // namespace pak_bytes
