#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/console.h"
#include "common/screen_console.h"
#include "imaging/image_buffer.h"
#include "woundmap/load_image.h"
#include "woundmap/skin_fixture.h"

namespace woundmap_test {
namespace {

const Pixels kPicture = {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0, 0x11223344, 0xFFFFFFFF};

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
    const Pixels expected = c.loaded ? kPicture : Pixels{0xDEADBEEF};
    EXPECT_EQ(Pixels(image.Pixels().begin(), image.Pixels().end()), expected);
    EXPECT_EQ(image.Width(), c.loaded ? 3u : 1u);
}

const Bytes kBottomFirst = TrueColor(3, 2, kPicture, 32);
const Bytes kTopFirst = TrueColor(3, 2, kPicture, 32, true);
const Bytes kBadType = [] {
    Bytes file = TrueColor(3, 2, kPicture, 32);
    file[2] = 7;
    return file;
}();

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
                 "s_FindResourceArchive: 'woundmap.pak' not found in the current folder\n"},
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
                 "s_DecodeTGA: Unsupported ImageType\n"},
        LoadCase{"file that does not decode",
                 false,
                 "head_red.tga",
                 {{"head_red.tga", kBadType}},
                 false,
                 "s_DecodeTGA: Unsupported ImageType\n"}),
    [](const ::testing::TestParamInfo<LoadCase>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

}  // namespace
}  // namespace woundmap_test
