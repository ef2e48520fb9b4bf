#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/executable_path.h"
#include "common/screen_console.h"
#include "woundmap/install_layout.h"
#include "woundmap/messages.h"
#include "woundmap/resource_archive.h"
#include "woundmap/skin_fixture.h"

namespace woundmap_test {
namespace {

namespace fs = std::filesystem;

// Where an archive is put for a case, in the scratch folder laid out as an
// installation: the current folder, the program's folder, the data folder.
enum Place { HERE, BESIDE_PROGRAM, DATA_FOLDER };

struct SearchCase {
    const char* what;
    std::vector<std::pair<Place, std::string>> archives;  // place, file name
    std::optional<Place> found;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.what;
}

class ResourceArchiveTest : public ScratchFolderTest,
                            public ::testing::WithParamInterface<SearchCase> {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        const fs::path root = fs::current_path();
        program_folder_ = root / "prefix" / "bin";
        data_folder_ = (program_folder_ / woundmap::DATA_FOLDER_FROM_PROGRAM).lexically_normal();
        fs::create_directories(program_folder_);
        fs::create_directories(data_folder_);
        common::u_SetExecutablePath((program_folder_ / "woundmap").string());
    }

    fs::path Folder(Place place) const {
        switch (place) {
            case HERE:
                return "";
            case BESIDE_PROGRAM:
                return program_folder_;
            case DATA_FOLDER:
                return data_folder_;
        }
        return "";
    }

    fs::path program_folder_;
    fs::path data_folder_;
};

TEST(InstalledArchiveFolders, AreTheProgramsFolderThenTheSharedDataFolder) {
    EXPECT_EQ(woundmap::s_InstalledArchiveFolders("/opt/skintools/bin/woundmap"),
              (std::vector<std::string>{"/opt/skintools/bin", "/opt/skintools/share/woundmap"}));
    EXPECT_EQ(woundmap::s_InstalledArchiveFolders(""), std::vector<std::string>{});
}

TEST_P(ResourceArchiveTest, TakesTheFirstPlaceThatHoldsOne) {
    const SearchCase& c = GetParam();
    for (const auto& [place, name] : c.archives)
        WriteFile((Folder(place) / name).string(), PakFile({}));
    common::ScreenConsole screen;
    common::ScopedConsole installed(screen);

    const auto found = woundmap::s_FindResourceArchive();

    EXPECT_EQ(screen.Transcript(), "");
    if (c.found) {
        ASSERT_FALSE(found.IsError());
        EXPECT_EQ(found.Value().Name, (Folder(*c.found) / "woundmap.pak").generic_string());
        EXPECT_TRUE(fs::is_regular_file(found.Value().Path)) << found.Value().Path;
        EXPECT_EQ(fs::path(found.Value().Path).parent_path(),
                  fs::path(found.Value().Name).parent_path());
    } else {
        ASSERT_TRUE(found.IsError());
        woundmap::s_SayNoResourceArchive(found.Error().Folders);
        EXPECT_EQ(
            screen.Transcript(),
            Cat({"s_FindResourceArchive: 'woundmap.pak' not found in the current folder, in '",
                 program_folder_.generic_string(), "' or in '", data_folder_.generic_string(),
                 "'\n"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceArchiveTest,
    ::testing::Values(
        SearchCase{"everywhere",
                   {{HERE, "woundmap.pak"},
                    {BESIDE_PROGRAM, "woundmap.pak"},
                    {DATA_FOLDER, "woundmap.pak"}},
                   HERE},
        SearchCase{
            "here in capitals", {{HERE, "WoundMap.PAK"}, {BESIDE_PROGRAM, "woundmap.pak"}}, HERE},
        SearchCase{"beside the program and installed",
                   {{BESIDE_PROGRAM, "woundmap.pak"}, {DATA_FOLDER, "woundmap.pak"}},
                   BESIDE_PROGRAM},
        SearchCase{"installed only", {{DATA_FOLDER, "woundmap.pak"}}, DATA_FOLDER},
        SearchCase{"installed in capitals", {{DATA_FOLDER, "WOUNDMAP.PAK"}}, DATA_FOLDER},
        SearchCase{
            "other names only",
            {{HERE, "woundmap.pak.bak"}, {BESIDE_PROGRAM, "woundmap"}, {DATA_FOLDER, "wound.pak"}},
            std::nullopt},
        SearchCase{"nowhere", {}, std::nullopt}),
    [](const ::testing::TestParamInfo<SearchCase>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST_F(ResourceArchiveTest, AFolderOfThatNameIsNoArchive) {
    fs::create_directory("woundmap.pak");
    WriteFile((data_folder_ / "woundmap.pak").string(), PakFile({}));
    const auto found = woundmap::s_FindResourceArchive();
    ASSERT_FALSE(found.IsError());
    EXPECT_EQ(found.Value().Name, (data_folder_ / "woundmap.pak").generic_string());
}

}  // namespace
}  // namespace woundmap_test
