/*
 * Checks the order in which the folders are searched for woundmap.pak, and the message for a
 * search that finds none. The fixture builds a small installation under the current folder and
 * points the process-wide executable path into it, so the search looks where each case has put its
 * files. The search itself prints nothing: it returns either the archive's name and path or an
 * error, which a separate call turns into the message.
 */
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

// GoogleTest finds this function through the namespace of its argument and names a failing case by
// its label instead of dumping its bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.what;
}

class ResourceArchiveTest : public ScratchFolderTest,
                            public ::testing::WithParamInterface<SearchCase> {
  protected:
    // The base class goes first, because the installation is built under the folder that is
    // current afterwards.
    void SetUp() override {
        ScratchFolderTest::SetUp();
        const fs::path root = fs::current_path();
        program_folder_ = root / "prefix" / "bin";
        // Normalised so that no ".." steps remain, as the expected names are compared as text.
        data_folder_ = (program_folder_ / woundmap::DATA_FOLDER_FROM_PROGRAM).lexically_normal();
        fs::create_directories(program_folder_);
        fs::create_directories(data_folder_);
        // Only the folder part matters here, and no program file is created.
        common::u_SetExecutablePath((program_folder_ / "woundmap").string());
    }

    fs::path Folder(Place place) const {
        switch (place) {
            case HERE:
                // An empty folder joined with a file name gives the bare name, which is relative
                // to the current folder.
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

// A name in UTF-8 with the system's separators, as the tools show names.
std::string Shown(fs::path path) {
    // make_preferred changes the path in place, which is why it is taken by value. The UTF-8 text
    // has its own character type and is copied byte by byte into a plain string.
    const std::u8string text = path.make_preferred().u8string();
    return std::string(text.begin(), text.end());
}

TEST(InstalledArchiveFolders, AreTheProgramsFolderThenTheSharedDataFolder) {
    EXPECT_EQ(woundmap::s_InstalledArchiveFolders("/opt/skintools/bin/woundmap"),
              (std::vector<std::string>{Shown("/opt/skintools/bin"),
                                        Shown("/opt/skintools/share/woundmap")}));
    // Without a known program path there is no installed folder to offer.
    EXPECT_EQ(woundmap::s_InstalledArchiveFolders(""), std::vector<std::string>{});
}

TEST(InstalledArchiveFolders, KeepNamesOutsideTheCodePageWhole) {
    // "Jos\u00e9", "\u0414\u0430\u0448\u0430" and "\u6f22\u5b57" in UTF-8.
    const std::string folder =
        "/home/Jos\xc3\xa9/\xd0\x94\xd0\xb0\xd1\x88\xd0\xb0/\xe6\xbc\xa2\xe5\xad\x97";
    const std::vector<std::string> folders =
        woundmap::s_InstalledArchiveFolders(folder + "/bin/woundmap.exe");
    ASSERT_EQ(folders.size(), 2u);
    // The path is built from a UTF-8 string because Windows would read plain chars in its code
    // page.
    EXPECT_EQ(folders[0], Shown(fs::path(std::u8string(folder.begin(), folder.end())) / "bin"));
    EXPECT_NE(folders[0].find("Jos\xc3\xa9"), std::string::npos) << folders[0];
    EXPECT_NE(folders[1].find("\xe6\xbc\xa2\xe5\xad\x97"), std::string::npos) << folders[1];
}

TEST_P(ResourceArchiveTest, TakesTheFirstPlaceThatHoldsOne) {
    const SearchCase& c = GetParam();
    for (const auto& [place, name] : c.archives)
        WriteFile((Folder(place) / name).string(), PakFile({}));
    common::ScreenConsole screen;
    common::ScopedConsole installed(screen);

    const auto found = woundmap::s_FindResourceArchive();

    if (c.found) {
        ASSERT_FALSE(found.IsError());
        // An archive in the current folder is shown by its bare name, one elsewhere with its
        // folder. The name is in small letters even when the file is "WoundMap.PAK", so on a
        // case-sensitive system Path must carry the file's own spelling to pass the next check.
        EXPECT_EQ(found.Value().Name,
                  c.found == HERE ? "woundmap.pak" : Shown(Folder(*c.found) / "woundmap.pak"));
        EXPECT_TRUE(fs::is_regular_file(found.Value().Path)) << found.Value().Path;
        EXPECT_EQ(fs::path(found.Value().Path).parent_path(),
                  fs::path(found.Value().Name).parent_path());
        EXPECT_EQ(screen.Transcript(), "");
    } else {
        ASSERT_TRUE(found.IsError());
        // The search prints nothing; the line is the run's.
        EXPECT_EQ(screen.Transcript(), "");
        woundmap::s_SayNoResourceArchive(found.Error());
        EXPECT_EQ(screen.Transcript(),
                  Cat({"s_FindResourceArchive: 'woundmap.pak' not found in the current folder "
                       "or in '",
                       Shown(data_folder_), "': put woundmap.pak in '", Shown(data_folder_),
                       "' or in the skin's folder\n"}));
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
        // GoogleTest allows only letters, digits and underscores in these names, so "installed
        // only" becomes "installed_only". Labels must be unique and free of other punctuation.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

// fs::remove succeeds because the folder is still empty. With no data folder, the advice falls
// back to the program's folder. Tests made with TEST_F have no parameter and must not call
// GetParam.
TEST_F(ResourceArchiveTest, WithoutADataFolderTheProgramsFolderIsNamed) {
    fs::remove(data_folder_);
    common::ScreenConsole screen;
    common::ScopedConsole installed(screen);
    const auto found = woundmap::s_FindResourceArchive();
    ASSERT_TRUE(found.IsError());
    woundmap::s_SayNoResourceArchive(found.Error());
    EXPECT_EQ(screen.Transcript(),
              Cat({"s_FindResourceArchive: 'woundmap.pak' not found in the current folder or in '",
                   Shown(program_folder_),
                   "': put woundmap.pak beside woundmap or in the skin's folder\n"}));
}

// A folder called woundmap.pak in the current folder must not end the search, which goes on to the
// installed file.
TEST_F(ResourceArchiveTest, AFolderOfThatNameIsNoArchive) {
    fs::create_directory("woundmap.pak");
    WriteFile((data_folder_ / "woundmap.pak").string(), PakFile({}));
    const auto found = woundmap::s_FindResourceArchive();
    ASSERT_FALSE(found.IsError());
    EXPECT_EQ(found.Value().Name, Shown(data_folder_ / "woundmap.pak"));
}

}  // namespace
}  // namespace woundmap_test
