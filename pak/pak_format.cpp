/*
 * Converts archive headers and directory entries between raw bytes and structs, and turns the
 * fixed-size name field into text for comparing or for showing. Decoders and encoders share one
 * set of field positions and go through LoadLE32 and StoreLE32, so a field is read from where it
 * is written. Nothing here checks the values: a decoded offset or size is whatever the bytes hold,
 * and judging it is left to the caller.
 */
#include "pak/pak_format.h"

#include <algorithm>
#include <iterator>

#include "common/ascii_text.h"

namespace pak {
namespace {

// Field positions within the header and within a directory entry.
constexpr std::size_t SIGNATURE_AT = 0;
constexpr std::size_t DICT_OFFSET_AT = 4;
constexpr std::size_t DICT_LENGTH_AT = 8;
constexpr std::size_t NAME_AT = 0;
constexpr std::size_t OFFSET_AT = 56;
constexpr std::size_t SIZE_AT = 60;

// These tie the positions to the declared sizes (8 + 4 = 12, 0 + 56 = 56, 60 + 4 = 64), so moving
// one field alone stops the build.
static_assert(DICT_LENGTH_AT + 4 == PAK_HEADER_SIZE);
static_assert(NAME_AT + PAK_NAME_SIZE == OFFSET_AT);
static_assert(SIZE_AT + 4 == PAK_ENTRY_SIZE);

template <std::size_t N>
std::uint32_t FieldAt(std::span<const std::uint8_t, N> bytes, std::size_t at) {
    // A subspan at a run-time position loses its fixed length; first<4>() restores the one
    // LoadLE32 takes. `at` + 4 must not exceed N.
    return LoadLE32(bytes.subspan(at).template first<4>());
}

template <std::size_t N>
void PutField(std::uint32_t value, std::span<std::uint8_t, N> bytes, std::size_t at) {
    StoreLE32(value, bytes.subspan(at).template first<4>());
}

bool IsBlank(std::uint8_t byte) {
    return byte == ' ';
}
bool IsBlankOrNul(std::uint8_t byte) {
    return byte == ' ' || byte == 0;
}

char LowerAscii(std::uint8_t byte) {
    return common::u_LowerAsciiChar(static_cast<char>(byte));
}

}  // namespace

std::uint32_t LoadLE32(std::span<const std::uint8_t, 4> bytes) {
    // Each byte is widened before its shift, because a plain byte would promote to signed int and
    // 0x80 or more shifted by 24 would reach the sign bit. Bytes 50 41 43 4B give 0x4B434150.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void StoreLE32(std::uint32_t value, std::span<std::uint8_t, 4> bytes) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

PakHeader DecodePakHeader(std::span<const std::uint8_t, PAK_HEADER_SIZE> bytes) {
    return PakHeader{FieldAt(bytes, SIGNATURE_AT), FieldAt(bytes, DICT_OFFSET_AT),
                     FieldAt(bytes, DICT_LENGTH_AT)};
}

void EncodePakHeader(const PakHeader& header, std::span<std::uint8_t, PAK_HEADER_SIZE> bytes) {
    PutField(header.Signature, bytes, SIGNATURE_AT);
    PutField(header.DictOffset, bytes, DICT_OFFSET_AT);
    PutField(header.DictLength, bytes, DICT_LENGTH_AT);
}

PakEntry DecodePakEntry(std::span<const std::uint8_t, PAK_ENTRY_SIZE> bytes) {
    PakEntry entry;
    std::copy_n(bytes.begin() + NAME_AT, PAK_NAME_SIZE, entry.Name.begin());
    entry.Offset = FieldAt(bytes, OFFSET_AT);
    entry.Size = FieldAt(bytes, SIZE_AT);
    return entry;
}

void EncodePakEntry(const PakEntry& entry, std::span<std::uint8_t, PAK_ENTRY_SIZE> bytes) {
    std::copy(entry.Name.begin(), entry.Name.end(), bytes.begin() + NAME_AT);
    PutField(entry.Offset, bytes, OFFSET_AT);
    PutField(entry.Size, bytes, SIZE_AT);
}

std::string LookupName(const PakName& name) {
    const auto first = std::find_if_not(name.begin(), name.end(), IsBlank);
    auto last = name.end();
    // Stopping at `first` makes a field of nothing but blanks or NULs an empty name. Two blanks,
    // "Legs.TGA" and NUL padding come out as "legs.tga".
    while (last != first && IsBlankOrNul(*(last - 1)))
        --last;
    std::string lookup;
    lookup.reserve(static_cast<std::size_t>(last - first));
    std::transform(first, last, std::back_inserter(lookup), LowerAscii);
    return lookup;
}

std::string DisplayName(const PakName& name) {
    return std::string(DisplayNameView(name));
}

std::string_view DisplayNameView(const PakName& name) {
    // With no NUL in the field, `end` is the field's own end and the view is 56 bytes long. The
    // view points into `name`, so it must not outlive it; DisplayName makes a copy instead.
    const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
    return {reinterpret_cast<const char*>(name.data()),
            static_cast<std::size_t>(end - name.begin())};
}

}  // namespace pak
