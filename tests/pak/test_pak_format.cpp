/*
 * Pins the byte layout of the pak header and directory entry, and the two names derived from an
 * entry's name field. The layout tests decode hand-set bytes, check the fields, then encode the
 * result and expect the same bytes back.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "pak/pak_format.h"

namespace pak {
namespace {

// Value-initialising the array leaves NULs after the copied bytes. The copy checks no length, so
// bytes must not be longer than a PakName.
PakName FieldOf(std::string_view bytes) {
    PakName name{};
    std::copy(bytes.begin(), bytes.end(), name.begin());
    return name;
}

TEST(PakFormatTest, DecodesHeaderFieldsAsLittleEndian) {
    const std::array<std::uint8_t, 12> bytes = {'P',  'A',  'C',  'K',  0x0C, 0x00,
                                                0x00, 0x00, 0x40, 0x01, 0x00, 0x80};
    const PakHeader header = DecodePakHeader(bytes);
    EXPECT_EQ(header.Signature, PAK_SIGNATURE);
    EXPECT_EQ(header.DictOffset, 12u);
    EXPECT_EQ(header.DictLength, 0x80000140u);

    std::array<std::uint8_t, 12> encoded{};
    EncodePakHeader(header, encoded);
    EXPECT_EQ(encoded, bytes);
}

TEST(PakFormatTest, EntryKeepsEveryNameByteAndPlacesOffsetAndSizeAfterIt) {
    std::array<std::uint8_t, 64> bytes{};
    // i * 7 + 1 gives 56 different nonzero values, wrapping from 253 to 4 at i = 37, so a shifted
    // or dropped name byte shows.
    for (std::size_t i = 0; i < 56; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    bytes[5] = 0;  // a NUL inside the name: the bytes after it still belong to the field
    const std::array<std::uint8_t, 8> numbers = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE, 0xFD, 0xFC};
    std::copy(numbers.begin(), numbers.end(), bytes.begin() + 56);

    const PakEntry entry = DecodePakEntry(bytes);
    EXPECT_TRUE(std::equal(entry.Name.begin(), entry.Name.end(), bytes.begin()));
    EXPECT_EQ(entry.Offset, 0x04030201u);
    EXPECT_EQ(entry.Size, 0xFCFDFEFFu);

    std::array<std::uint8_t, 64> encoded{};
    EncodePakEntry(entry, encoded);
    EXPECT_EQ(encoded, bytes);
}

struct NameCase {
    const char* what;
    std::string field;
    std::string lookup;
    std::string display;
};

TEST(PakFormatTest, LookupAndDisplayNames) {
    using namespace std::string_literals;
    // The lookup name loses blanks in front and blanks or NULs at the end; the display name stops
    // at the first NUL and keeps case and blanks. The s suffix matters: a string built from a
    // plain literal would end at its first NUL.
    const NameCase cases[] = {
        {"blanks, capitals and NUL padding", "  Models/Head.TGA"s, "models/head.tga",
         "  Models/Head.TGA"},
        {"only blanks and NULs", "  \0 \0  "s, "", "  "},
        {"starts with a NUL", "\0abc"s, "\0abc"s, ""},
        {"blanks and NULs mixed at the end", "a.tga \0 \0"s, "a.tga", "a.tga "},
        {"a NUL between kept bytes stays in the lookup name", "ab\0CD"s, "ab\0cd"s, "ab"},
        {"only A-Z are lowered", "\xC4[Z]@`"s, "\xC4[z]@`"s, "\xC4[Z]@`"s},
        {"no terminator when the name fills the field", std::string(56, 'Q'), std::string(56, 'q'),
         std::string(56, 'Q')},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PakName name = FieldOf(c.field);
        EXPECT_EQ(LookupName(name), c.lookup);
        EXPECT_EQ(DisplayName(name), c.display);
    }
}

}  // namespace
}  // namespace pak
