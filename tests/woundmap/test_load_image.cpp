/*
 * Checks that an image is either loaded pixel for pixel or refused with one exact console line,
 * leaving the caller's image as it was. The first group writes real files and archives to a
 * scratch folder and goes through s_LoadImage, so lookup, loading and decoding are tested
 * together. The second hands bytes in memory straight to s_DecodeTGA, changing single header bytes
 * to reach each refusal. Both start from a marked 1 x 1 image, whose pixel shows whether a failed
 * call has touched it, and install a fresh screen whose transcript is compared whole.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/screen_console.h"
#include "imaging/image_buffer.h"
#include "woundmap/load_image.h"
#include "woundmap/skin_fixture.h"

namespace woundmap_test {
namespace {

// Six pixels for a 3 x 2 image, all different, so that swapped rows, columns or channels show. The
// alphas range from 00 to FF, so a lost alpha shows too. The file constants further down are built
// from this one during start-up, so it must stay above them in this file.
const Pixels kPicture = {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0, 0x11223344, 0xFFFFFFFF};

// With from_archive set, name is a member looked up in woundmap.pak; otherwise it is a file in the
// current folder. The files are written before the load, and console must be blank for a load that
// succeeds.
struct LoadCase {
    const char* what;
    bool from_archive;
    std::string name;
    std::vector<std::pair<std::string, Bytes>> files;
    bool loaded;
    std::string console;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.what;
}

class LoadImageTest : public ScratchFolderTest, public ::testing::WithParamInterface<LoadCase> {};

// An image with known pixels, to show that a failed load leaves it alone.
imaging::ImageBuffer MarkedImage() {
    imaging::ImageBuffer image;
    imaging::s_NewImage(image, 1, 1);
    // A value that does not occur in kPicture, so it cannot be mistaken for a loaded pixel.
    image.Pixels()[0] = 0xDEADBEEF;
    return image;
}

TEST_P(LoadImageTest, LoadsOrSaysWhyAndKeepsTheImage) {
    const LoadCase& c = GetParam();
    for (const auto& [name, bytes] : c.files)
        WriteFile(name, bytes);
    common::ScreenConsole screen;
    common::ScopedConsole installed(screen);
    imaging::ImageBuffer image = MarkedImage();

    EXPECT_EQ(woundmap::s_LoadImage(c.from_archive, c.name, image), c.loaded);

    EXPECT_EQ(screen.Transcript(), c.console);
    // A successful load must replace both the pixels and the size, from 1 x 1 to 3 x 2; a failed
    // one must leave both. The width is checked separately because the pixel list alone does not
    // tell 3 x 2 from 2 x 3.
    const Pixels expected = c.loaded ? kPicture : Pixels{0xDEADBEEF};
    EXPECT_EQ(Pixels(image.Pixels().begin(), image.Pixels().end()), expected);
    EXPECT_EQ(image.Width(), c.loaded ? 3u : 1u);
}

// The same picture stored in both row orders. Cases with either file expect kPicture, so the
// decoder has to bring the rows into one order.
const Bytes kBottomFirst = TrueColor(3, 2, kPicture, 32);
const Bytes kTopFirst = TrueColor(3, 2, kPicture, 32, true);
// Byte 2 of a TGA header is the image type, and 7 is one the decoder refuses. The rest of the file
// stays valid, so no other check can be the one that fails.
const Bytes kBadType = [] {
    Bytes file = TrueColor(3, 2, kPicture, 32);
    file[2] = 7;
    return file;
}();

// In the "archive member" case the undecodable head_p2 comes first, so taking the wrong member
// would fail. A missing archive is told by s_FindResourceArchive, before the member loader is
// reached, which is why its line differs from that of a missing plain file.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadImageTest,
    ::testing::Values(
        LoadCase{"plain file", false, "head_red.tga", {{"head_red.tga", kBottomFirst}}, true, ""},
        LoadCase{"archive member",
                 true,
                 "models/actors/thug/head_p1.tga",
                 {{"woundmap.pak", PakFile({{"models/actors/thug/head_p2.tga", kBadType},
                                            {"models/actors/thug/head_p1.tga", kTopFirst}})}},
                 true,
                 ""},
        LoadCase{
            "file in capitals", false, "head_red.tga", {{"Head_Red.TGA", kBottomFirst}}, true, ""},
        LoadCase{"archive in capitals",
                 true,
                 "models/actors/thug/head_p1.tga",
                 {{"WoundMap.PAK", PakFile({{"models/actors/thug/head_p1.tga", kTopFirst}})}},
                 true,
                 ""},
        LoadCase{"missing file",
                 false,
                 "head_red.tga",
                 {{"head_blue.tga", kBottomFirst}},
                 false,
                 "s_LoadFileChunk: 'head_red.tga' no found!\n"},
        LoadCase{"missing archive",
                 true,
                 "models/actors/thug/head_p1.tga",
                 {{"head_red.tga", kBottomFirst}},
                 false,
                 "s_FindResourceArchive: 'woundmap.pak' not found in the current folder: put "
                 "woundmap.pak in the skin's folder\n"},
        LoadCase{"missing member",
                 true,
                 "models/actors/thug/head_p1.tga",
                 {{"woundmap.pak", PakFile({{"models/actors/runt/head_p1.tga", kTopFirst}})}},
                 false,
                 "s_LoadFileChunk: unable to find 'models/actors/thug/head_p1.tga'\n"},
        LoadCase{"member that does not decode",
                 true,
                 "models/actors/thug/head_p2.tga",
                 {{"woundmap.pak", PakFile({{"models/actors/thug/head_p2.tga", kBadType}})}},
                 false,
                 "s_DecodeTGA: 'models/actors/thug/head_p2.tga': Unsupported ImageType\n"},
        LoadCase{"file that does not decode",
                 false,
                 "head_red.tga",
                 {{"head_red.tga", kBadType}},
                 false,
                 "s_DecodeTGA: 'head_red.tga': Unsupported ImageType\n"},
        // The file is named as it was found, not as it was asked for.
        LoadCase{"file in capitals that does not decode",
                 false,
                 "head_red.tga",
                 {{"Head_Red.TGA", kBadType}},
                 false,
                 "s_DecodeTGA: 'Head_Red.TGA': Unsupported ImageType\n"}),
    [](const ::testing::TestParamInfo<LoadCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in the name of a case, so "plain
        // file" becomes plain_file. Two descriptions must not become equal this way, as the names
        // have to be unique.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

// s_DecodeTGA tells each refused file on one line that names it and says
// what the decoder's fault stands for.
struct DecodeCase {
    const char* what;
    std::size_t at;  // the byte of a valid 3 x 2 image that is changed
    std::uint8_t value;
    std::string console;
};

// The bytes as the loader hands them over, with the read position at `pos`.
pak::ByteBuffer Loaded(const Bytes& file, std::int32_t pos) {
    // The bytes are copied into a block that the buffer owns, so changing or dropping `file` later
    // does not affect it.
    pak::ByteBuffer buffer;
    buffer.Data = pak::AllocateZeroedBlock(file.size());
    std::copy(file.begin(), file.end(), buffer.Data.get());
    buffer.Size = static_cast<std::uint32_t>(file.size());
    buffer.Pos = pos;
    return buffer;
}

TEST(DecodeTgaMessages, DecodedFileIsSilentAndLeavesPosAfterItsLastByte) {
    const Bytes file = TrueColor(3, 2, kPicture, 32);
    common::ScreenConsole screen;
    common::ScopedConsole installed(screen);
    imaging::ImageBuffer image = MarkedImage();
    pak::ByteBuffer loaded = Loaded(file, 0);
    EXPECT_TRUE(woundmap::s_DecodeTGA("x.tga", loaded, image));
    // A successful decode moves the position to the end of the data it used, here the whole file;
    // the refusals below must leave it alone.
    EXPECT_EQ(loaded.Pos, static_cast<std::int32_t>(file.size()));
    EXPECT_EQ(Pixels(image.Pixels().begin(), image.Pixels().end()), kPicture);
    EXPECT_EQ(screen.Transcript(), "");
}

TEST(DecodeTgaMessages, EachRefusalPrintsItsLine) {
    // Positions count from the start of the file, and width and height take two bytes each, low
    // byte first. Setting byte 13 to 0x40 while byte 12 stays 3 gives a width of 0x4003, or 16387,
    // just over the limit. Setting byte 12 to 4 asks for 4 x 2 pixels of 4 bytes, 32 in all, where
    // the picture supplies 24.
    const DecodeCase cases[] = {
        {"colour map type 2", 1, 2, "s_DecodeTGA: 'x.tga': Unsupported ColorMapType\n"},
        {"image type 7", 2, 7, "s_DecodeTGA: 'x.tga': Unsupported ImageType\n"},
        {"colour map depth without a map", 7, 24,
         "s_DecodeTGA: 'x.tga': Palette defined despite ColorMapType == 0\n"},
        {"width 0", 12, 0, "s_DecodeTGA: 'x.tga': Image is empty (width or height 0)\n"},
        {"height 0", 14, 0, "s_DecodeTGA: 'x.tga': Image is empty (width or height 0)\n"},
        {"wider than 16384", 13, 0x40,
         "s_DecodeTGA: 'x.tga': Image too large (more than 16384 pixels wide or high)\n"},
        {"pixel depth 12", 16, 12, "s_DecodeTGA: 'x.tga': Unsupported PixelDepth\n"},
        {"interleaved", 17, 0x40, "s_DecodeTGA: 'x.tga': Interleaving not supported\n"},
        {"wider than its data", 12, 4, "s_DecodeTGA: 'x.tga': Image data truncated\n"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // File, screen and image are made anew for each case, so one change never adds to another
        // and the transcript holds just this case's line.
        Bytes file = TrueColor(3, 2, kPicture, 32);
        file[c.at] = c.value;
        common::ScreenConsole screen;
        common::ScopedConsole installed(screen);
        imaging::ImageBuffer image = MarkedImage();
        // The position starts at 5 rather than 0, so a decoder that resets it on failure is
        // caught. The expected lines still match bytes counted from the start, so the header is
        // not read from this position.
        pak::ByteBuffer loaded = Loaded(file, 5);
        EXPECT_FALSE(woundmap::s_DecodeTGA("x.tga", loaded, image));
        EXPECT_EQ(screen.Transcript(), c.console);
        EXPECT_EQ(loaded.Pos, 5);
        EXPECT_EQ(image.Pixels()[0], 0xDEADBEEF);
    }
}

TEST(DecodeTgaMessages, ColorMapOfAnUnknownDepthAndAShortFile) {
    Bytes mapped = TrueColor(3, 2, kPicture, 32);
    // The image type is left as true colour, so the colour map's entry depth is checked even when
    // the pixels do not use the map.
    mapped[1] = 1;  // a colour map of 8-bit entries
    mapped[7] = 8;
    // Parentheses make this 17 bytes of FF; braces would make a list of two. A TGA header is 18
    // bytes long, so the file is one byte short. Its fields would be refused as well, but the
    // length is what gets reported.
    const Bytes short_file(17, 0xFF);
    common::ScreenConsole screen;
    common::ScopedConsole installed(screen);
    imaging::ImageBuffer image = MarkedImage();
    pak::ByteBuffer loaded_mapped = Loaded(mapped, 0);
    pak::ByteBuffer loaded_short = Loaded(short_file, 0);
    EXPECT_FALSE(woundmap::s_DecodeTGA("models/a.tga", loaded_mapped, image));
    EXPECT_FALSE(woundmap::s_DecodeTGA("b.tga", loaded_short, image));
    // Both files share one screen, so the lines must come in the order of the calls, each with the
    // name as it was passed in, folder included.
    EXPECT_EQ(screen.Transcript(),
              "s_DecodeTGA: 'models/a.tga': Unsupported CMapDepth\n"
              "s_DecodeTGA: 'b.tga': Header truncated\n");
}

}  // namespace
}  // namespace woundmap_test
