// Which names of a folder make skins for -All.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "woundmap/skin_folder.h"

namespace woundmap {
namespace {

using Names = std::vector<std::string>;

// `skins` holds the suffixes expected, lowered, sorted and without duplicates.
struct FolderCase {
    const char* what;
    Names names;
    Names skins;
};

class SkinSuffixesTest : public testing::TestWithParam<FolderCase> {};

TEST_P(SkinSuffixesTest, FindsTheSkins) {
    EXPECT_EQ(SkinSuffixesOf(GetParam().names), GetParam().skins) << GetParam().what;
}

// An ending such as p1 marks an output only if the rest is a skin here: "redp1" goes because of
// "red", and "redp1p1" with it, but "mapp1" stays because there is no "map". The part does not
// matter, as body_redp2.tga goes although only head_red.tga exists. Suffixes that trimming would
// change, or that hold a folder separator, are left out, while a space inside one is fine.
INSTANTIATE_TEST_SUITE_P(
    Folders, SkinSuffixesTest,
    testing::Values(
        FolderCase{"one whole skin", {"head_red.tga", "body_red.tga", "legs_red.tga"}, {"red"}},
        FolderCase{"a part alone is a skin, and the order is by name",
                   {"legs_zed.tga", "head_blue.tga", "body_blue.tga", "body_Amber.tga"},
                   {"amber", "blue", "zed"}},
        FolderCase{"capitals are lowered, so names differing in case are one skin",
                   {"Head_Red.TGA", "head_red.tga", "BODY_RED.tga", "legs_rED.Tga"}, {"red"}},
        FolderCase{"a skin's outputs are not skins, nor outputs of outputs",
                   {"head_red.tga", "head_redp1.tga", "body_redp2.tga", "head_redp1p1.tga",
                    "head_mapp1.tga"},
                   {"mapp1", "red"}},
        FolderCase{"names that make no skin",
                   {"head_.tga", "head_red.png", "face_red.tga", "head_red.tga.new-abc123",
                    ".head_redp1.tga.new-Xy12ab", "woundmap.pak", "red_preview.png", "headred.tga"},
                   {}},
        FolderCase{"suffixes -Suffix would not take as they are",
                   {"head_ red.tga", "head_red .tga", "head_a\\b.tga", "head_two words.tga"},
                   {"two words"}}));

}  // namespace
}  // namespace woundmap
