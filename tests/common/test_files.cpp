// Finding the file a user named: folder by folder, the exact name first,
// then the one entry that matches it without regard to A-Z case.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/files.h"
#include "support/scratch_dir.h"

namespace common {
namespace {

TEST(ResolveFileNameTest, WalksEveryFolderExactFirstThenTheOneCaseMatch) {
    const test_support::ScratchDir scratch;
    for (const char* folder : {"My Mod", "Games/Sub", "twin", "TWIN", "both", "Dir.pak"})
        std::filesystem::create_directories(folder);
    for (const char* file : {"My Mod/pak0.pak", "Games/Sub/Data.PAK", "twin/a.pak", "TWIN/a.pak",
                             "both/x.pak", "both/X.PAK", "notdir"})
        test_support::WriteFile(file, "x");
    const std::string root = scratch.Path().string();

    struct Case {
        std::string name;
        std::string found;
    };
    const Case cases[] = {
        {"my mod/pak0.pak", "My Mod/pak0.pak"},
        {"My Mod/pak0.pak", "My Mod/pak0.pak"},
        {"games/sub/data.pak", "Games/Sub/Data.PAK"},
        {"my mod//pak0.pak", "My Mod/pak0.pak"},
        {"./my mod/../MY MOD/pak0.pak", "./My Mod/../My Mod/pak0.pak"},
        {root + "/games/sub/data.pak", root + "/Games/Sub/Data.PAK"},
        // An exact folder wins over one that differs in case; without one,
        // two that match alike are not guessed between. Files likewise.
        {"twin/a.pak", "twin/a.pak"},
        {"Twin/a.pak", ""},
        {"both/x.pak", "both/x.pak"},
        {"both/X.pak", ""},
        // Only folders lead on, and only ordinary files are found.
        {"dir.pak", ""},
        {"notdir/x.pak", ""},
        {"my mod/", ""},
        {"my mod/missing.pak", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(u_ResolveFileName(c.name), c.found);
    }
}

TEST(ResolveFileNameTest, EntriesThatMatchAlikeAreAllNamed) {
    const test_support::ScratchDir scratch;
    for (const char* folder : {"Mods", "MODS", "one"})
        std::filesystem::create_directories(folder);
    for (const char* file :
         {"HEAD_X.tga", "Head_X.TGA", "head_X.tga", "one/A.pak", "one/a.PAK", "Mods/x.pak"})
        test_support::WriteFile(file, "x");
    struct Case {
        std::string name;
        std::vector<std::string> clashing;
    };
    const Case cases[] = {
        {"head_x.tga", {"HEAD_X.tga", "Head_X.TGA", "head_X.tga"}},
        {"one/a.pak", {"one/A.pak", "one/a.PAK"}},
        // The folders clash before the file is looked for.
        {"mods/x.pak", {"MODS", "Mods"}},
        {"one/b.pak", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileLookup lookup = u_LookUpFile(c.name);
        EXPECT_EQ(lookup.Path, "");
        EXPECT_EQ(lookup.Clashing, c.clashing);
    }
    EXPECT_EQ(u_LookUpFile("Head_X.TGA").Path, "Head_X.TGA");
    EXPECT_TRUE(u_LookUpFile("Head_X.TGA").Clashing.empty());
}

}  // namespace
}  // namespace common
