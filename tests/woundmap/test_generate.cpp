/*
 * Runs the whole generation on a small skin and compares exit status, screen text and output bytes
 * with what is expected. A test writes the inputs, spoils or changes some, and calls Run; the
 * results are then read from screen_ and the scratch folder. Two parameterised suites cover bad
 * inputs and the answers to the replace question. The last test needs no skin and checks a signal
 * guard alone.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/exit_status.h"
#include "common/platform/file_size_signal.h"
#include "common/replace_flags.h"
#include "woundmap/generate_fixture.h"
#include "woundmap/options.h"

namespace woundmap_test {
namespace {

// The order matters: transcripts are compared with it, head, body, legs and level 1 before level
// 2. PartOf and LevelOf also rely on the shape of these names.
const char* const kOutputs[] = {"head_redp1.tga", "head_redp2.tga", "body_redp1.tga",
                                "body_redp2.tga", "legs_redp1.tga", "legs_redp2.tga"};

std::string WroteLines(const std::vector<std::string>& names) {
    std::string lines;
    for (const std::string& name : names)
        lines += Cat({"Wrote '", name, "'\n"});
    return lines;
}

// The first five characters are the key, "head_" for "head_redp1.tga"; at() throws for a prefix
// that is not in the table.
const PartImages& PartOf(const std::string& output) {
    return SkinParts().at(output.substr(0, 5));
}
// The digit stands just before ".tga": "head_redp1.tga" has 14 characters, and index 9 holds '1'.
int LevelOf(const std::string& output) {
    return output[output.size() - 5] - '0';
}

TEST_F(GenerateTest, WritesTheSixDamagedSkinsInOrder) {
    WriteSkin();

    EXPECT_EQ(Run(), common::EXIT_OK);

    EXPECT_EQ(screen_.Transcript(), WroteLines({std::begin(kOutputs), std::end(kOutputs)}));
    for (const std::string output : kOutputs)
        EXPECT_EQ(ReadFile(output), DamagedFile(PartOf(output), LevelOf(output))) << output;
    // Worked out by hand: the solid pixel replaces blue, half-covering red
    // over green gives 80 7F 00.
    const Bytes head_level1 = {0, 0, 2, 0, 0,  0, 0,    0,    0,    0,    0,    0,
                               2, 0, 1, 0, 24, 0, 0x00, 0x00, 0x40, 0x00, 0x7F, 0x80};
    // These bytes do not pass through the fixture's Blend, so a mistake there cannot hide the same
    // one in the program.
    EXPECT_EQ(ReadFile("head_redp1.tga"), head_level1);
}

TEST_F(GenerateTest, NamesAreBuiltInLowerCaseAndFindFilesWithCapitals) {
    for (const auto& [prefix, part] : SkinParts()) {
        std::string base = prefix == "head_" ? "Head_RED.TGA" : prefix;
        if (prefix != "head_")
            base += "red.tga";
        WriteFile(base, TrueColor(part.width, part.height, part.base, 24));
    }
    WriteFile("WoundMap.PAK", PakFile(Templates("thug")));
    // The spaces and capitals must be gone from the output names, and the model must still match
    // the lower-case members of the archive.
    SetOptions("  Red ", "THUG");

    EXPECT_EQ(Run(), common::EXIT_OK);

    EXPECT_EQ(screen_.Transcript(), WroteLines({std::begin(kOutputs), std::end(kOutputs)}));
    EXPECT_EQ(ReadFile("head_redp2.tga"), DamagedFile(SkinParts().at("head_"), 2));
}

// Problems with the inputs skip a body part or a level and fail the run;
// the rest is made.
struct SkipCase {
    // Also becomes the test's name, so it may hold only letters, digits and underscores.
    const char* what;
    // Runs after WriteSkin, so it can remove or overwrite files of a complete skin, or change the
    // options.
    std::function<void(GenerateTest&)> spoil;
    std::string console;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.what;
}

class GenerateSkipTest : public GenerateTest, public ::testing::WithParamInterface<SkipCase> {
  public:
    using GenerateTest::Templates;
    using GenerateTest::WriteFile;
};

TEST_P(GenerateSkipTest, ReportsOnceAndMakesTheRest) {
    WriteSkin();
    GetParam().spoil(*this);

    // An output that an input kept from being made is a failure of the run.
    EXPECT_EQ(Run(), common::EXIT_WORK_FAILED);

    EXPECT_EQ(screen_.Transcript(), GetParam().console);
    for (const std::string output : kOutputs) {
        // In these cases only a "Wrote" line quotes an output name; the error lines quote inputs.
        // So a file must exist exactly when it was reported.
        const bool reported =
            screen_.Transcript().find(Cat({"'", output, "'"})) != std::string::npos;
        EXPECT_EQ(Exists(output), reported) << output;
    }
}

// A bad base image gives one message for its body part, since neither level can be made. A missing
// template costs only its own level, so a model without templates gives six messages.
INSTANTIATE_TEST_SUITE_P(
    Inputs, GenerateSkipTest,
    ::testing::Values(
        SkipCase{"missing_body_image",
                 [](GenerateTest&) { std::filesystem::remove("body_red.tga"); },
                 "Wrote 'head_redp1.tga'\nWrote 'head_redp2.tga'\n"
                 "s_LoadFileChunk: 'body_red.tga' no found!\n"
                 "Wrote 'legs_redp1.tga'\nWrote 'legs_redp2.tga'\n"},
        SkipCase{"missing_template",
                 [](GenerateTest&) {
                     GenerateTest::WriteFile("woundmap.pak",
                                             PakFile(GenerateTest::Templates(
                                                 "thug", "models/actors/thug/body_p1.tga")));
                 },
                 "Wrote 'head_redp1.tga'\nWrote 'head_redp2.tga'\n"
                 "s_LoadFileChunk: unable to find 'models/actors/thug/body_p1.tga'\n"
                 "Wrote 'body_redp2.tga'\nWrote 'legs_redp1.tga'\nWrote 'legs_redp2.tga'\n"},
        SkipCase{"image_that_does_not_decode",
                 [](GenerateTest&) {
                     Bytes legs = TrueColor(2, 2, SkinParts().at("legs_").base, 24);
                     // Byte 16 of a TGA header is the pixel depth; 12 in place of 24 makes the
                     // decoder refuse an otherwise whole image.
                     legs[16] = 12;
                     GenerateTest::WriteFile("legs_red.tga", legs);
                 },
                 "Wrote 'head_redp1.tga'\nWrote 'head_redp2.tga'\n"
                 "Wrote 'body_redp1.tga'\nWrote 'body_redp2.tga'\n"
                 "s_DecodeTGA: 'legs_red.tga': Unsupported PixelDepth\n"},
        SkipCase{
            "missing_archive", [](GenerateTest&) { std::filesystem::remove("woundmap.pak"); },
            "s_FindResourceArchive: 'woundmap.pak' not found in the current folder: "
            "put woundmap.pak in the skin's folder\n"},
        SkipCase{"model_without_templates",
                 [](GenerateTest& test) { test.SetOptions("red", "elf"); },
                 "s_LoadFileChunk: unable to find 'models/actors/elf/head_p1.tga'\n"
                 "s_LoadFileChunk: unable to find 'models/actors/elf/head_p2.tga'\n"
                 "s_LoadFileChunk: unable to find 'models/actors/elf/body_p1.tga'\n"
                 "s_LoadFileChunk: unable to find 'models/actors/elf/body_p2.tga'\n"
                 "s_LoadFileChunk: unable to find 'models/actors/elf/legs_p1.tga'\n"
                 "s_LoadFileChunk: unable to find 'models/actors/elf/legs_p2.tga'\n"}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.what); });

// A template of the wrong size is only a warning: the output is still made and the run still
// counts as a success.
TEST_F(GenerateTest, TemplateOfAnotherSizeIsNamedAndTheBaseWrittenAsItIs) {
    WriteSkin();
    // The good template is left out first, so that the archive holds only one member of this name.
    auto members = Templates("thug", "models/actors/thug/legs_p2.tga");
    // Three pixels against the base's four, the first solid white, so any damage applied by
    // mistake would show in the output.
    members.emplace_back("models/actors/thug/legs_p2.tga", TrueColor(3, 1, {0xFFFFFFFF, 0, 0}, 32));
    WriteFile("woundmap.pak", PakFile(members));

    EXPECT_EQ(Run(), common::EXIT_OK);

    EXPECT_EQ(screen_.Transcript(),
              WroteLines({"head_redp1.tga", "head_redp2.tga", "body_redp1.tga", "body_redp2.tga",
                          "legs_redp1.tga"}) +
                  "Template 'models/actors/thug/legs_p2.tga' is 3x1 but 'legs_red.tga' is 2x2: "
                  "written without damage (use -Fit to scale it)\nWrote 'legs_redp2.tga'\n");
    EXPECT_EQ(ReadFile("legs_redp2.tga"), UndamagedFile(SkinParts().at("legs_")));
}

TEST_F(GenerateTest, FailedWriteIsNamedWithItsReasonAndTheRunGoesOn) {
    WriteSkin();
    // A directory in the output's place makes the write fail without relying on file permissions,
    // which root would bypass.
    std::filesystem::create_directory("body_redp1.tga");

    EXPECT_EQ(Run(), common::EXIT_WORK_FAILED);

    EXPECT_EQ(screen_.Transcript(),
              WroteLines({"head_redp1.tga", "head_redp2.tga"}) +
                  "Cannot write 'body_redp1.tga': Is a directory\n" +
                  WroteLines({"body_redp2.tga", "legs_redp1.tga", "legs_redp2.tga"}));
    EXPECT_TRUE(std::filesystem::is_directory("body_redp1.tga"));
    EXPECT_EQ(ReadFile("legs_redp2.tga"), DamagedFile(SkinParts().at("legs_"), 2));
}

// Existing output files and the replace question.
struct ReplaceCase {
    const char* what;
    std::vector<std::string> existing;
    std::string keys;  // one per prompt shown, in order
    bool replace_always;
    std::vector<std::string> prompts;   // as shown on the screen
    std::vector<std::string> replaced;  // existing files that got the new bytes
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << c.what;
}

class GenerateReplaceTest : public GenerateTest,
                            public ::testing::WithParamInterface<ReplaceCase> {};

// Compared with a whole screen line, so the text has to match exactly.
std::string Prompt(const std::string& name) {
    return Cat({"\"", name, "\" already exists, replace? [Yes/No/Always]"});
}

// Twelve bytes, shorter than the 18-byte TGA header, so no generated file can be taken for the old
// one.
const Bytes kOldBytes = {'o', 'l', 'd', ' ', 's', 'k', 'i', 'n', '!', '!', '!', '!'};

TEST_P(GenerateReplaceTest, AsksBeforeReplacingAndWipesTheAnsweredPrompt) {
    const ReplaceCase& c = GetParam();
    WriteSkin();
    for (const std::string& name : c.existing)
        WriteFile(name, kOldBytes);
    if (c.replace_always)
        job_.ReplaceFlags |= common::REPLACE_ALWAYS;
    std::vector<std::string> prompts;
    int prompt_row = 0;
    // A copy, because the callback uses the keys up while the test's parameter is const.
    std::string keys = c.keys;
    // The prompt looks for keys more than once while it waits; each prompt
    // on the screen is recorded once.
    screen_.OnIdle([&](common::ScreenConsole& screen) {
        const std::string line = screen.Line(screen.CursorRow());
        // The row is compared as well as the text. With the keys "x?y" the callback runs again for
        // each key, but line and row stay the same and one prompt is recorded.
        if (prompts.empty() || prompts.back() != line || prompt_row != screen.CursorRow())
            prompts.push_back(line);
        prompt_row = screen.CursorRow();
        if (keys.empty())
            return;  // input ends: no answer can come
        // One key for each call, so a key meant for a later prompt is not yet waiting when an
        // earlier one is answered.
        screen.PushKey(keys.substr(0, 1));
        keys.erase(0, 1);
    });

    EXPECT_EQ(Run(), common::EXIT_OK);

    EXPECT_EQ(prompts, c.prompts);
    std::vector<std::string> written;
    for (const std::string output : kOutputs) {
        // A missing file reads as empty and so is not "kept"; it then fails the comparison with
        // the expected image below.
        const bool kept = ReadFile(output) == kOldBytes;
        const bool existed =
            std::find(c.existing.begin(), c.existing.end(), output) != c.existing.end();
        const bool replaced =
            std::find(c.replaced.begin(), c.replaced.end(), output) != c.replaced.end();
        // Old bytes may remain only where a file existed and was not to be replaced.
        EXPECT_EQ(kept, existed && !replaced) << output;
        if (!kept) {
            written.push_back(output);
            EXPECT_EQ(ReadFile(output), DamagedFile(PartOf(output), LevelOf(output))) << output;
        }
    }
    // Each "Wrote" line stands on a line of its own: a prompt before it has
    // been wiped, and the line printed over it.
    for (int row = 1; row <= static_cast<int>(written.size()); ++row)
        EXPECT_EQ(screen_.Line(row),
                  Cat({"Wrote '", written[static_cast<std::size_t>(row - 1)], "'"}));
    // The row after the last "Wrote" line must be blank too. That catches a prompt left behind at
    // the very end, as when the input ends at the question for legs_redp2.tga.
    EXPECT_EQ(screen_.Line(static_cast<int>(written.size()) + 1), "");
}

// "a" settles the question for the rest of the run, so the two later files are replaced unasked.
// Ended input keeps the file but is not remembered: the next existing file is asked about again.
// Both ways of keeping a file still end in EXIT_OK.
INSTANTIATE_TEST_SUITE_P(
    Answers, GenerateReplaceTest,
    ::testing::Values(ReplaceCase{"yes",
                                  {"head_redp2.tga", "legs_redp1.tga"},
                                  "yY",
                                  false,
                                  {Prompt("head_redp2.tga"), Prompt("legs_redp1.tga")},
                                  {"head_redp2.tga", "legs_redp1.tga"}},
                      ReplaceCase{"no",
                                  {"head_redp1.tga", "body_redp2.tga"},
                                  "nN",
                                  false,
                                  {Prompt("head_redp1.tga"), Prompt("body_redp2.tga")},
                                  {}},
                      ReplaceCase{"always_at_the_first_question",
                                  {"head_redp1.tga", "body_redp1.tga", "legs_redp2.tga"},
                                  "a",
                                  false,
                                  {Prompt("head_redp1.tga")},
                                  {"head_redp1.tga", "body_redp1.tga", "legs_redp2.tga"}},
                      ReplaceCase{"keys_that_answer_nothing_are_dropped",
                                  {"body_redp1.tga"},
                                  "x?y",
                                  false,
                                  {Prompt("body_redp1.tga")},
                                  {"body_redp1.tga"}},
                      ReplaceCase{"input_ended",
                                  {"head_redp1.tga", "legs_redp2.tga"},
                                  "",
                                  false,
                                  {Prompt("head_redp1.tga"), Prompt("legs_redp2.tga")},
                                  {}},
                      ReplaceCase{"replace_option",
                                  {"head_redp1.tga", "legs_redp2.tga"},
                                  "",
                                  true,
                                  {},
                                  {"head_redp1.tga", "legs_redp2.tga"}}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.what); });

TEST_F(GenerateTest, ReadOnlyOutputIsNeverReplaced) {
    WriteSkin();
    WriteFile("body_redp2.tga", kOldBytes);
    ASSERT_EQ(chmod("body_redp2.tga", 0444), 0);
    // Even with the question answered in advance, the read-only file is kept, and keeping it is
    // not a failure of the run.
    job_.ReplaceFlags |= common::REPLACE_ALWAYS;

    EXPECT_EQ(Run(), common::EXIT_OK);

    EXPECT_EQ(screen_.Transcript(),
              WroteLines({"head_redp1.tga", "head_redp2.tga", "body_redp1.tga"}) +
                  "\"body_redp2.tga\" is read-only, left unchanged\n" +
                  WroteLines({"legs_redp1.tga", "legs_redp2.tga"}));
    EXPECT_EQ(ReadFile("body_redp2.tga"), kOldBytes);
}

// An output name left as a dangling link is replaced by the new file here;
// the write never follows the link out of the folder.
TEST_F(GenerateTest, DanglingLinkAsOutputNameIsReplacedNotFollowed) {
    WriteSkin();
    // The folder has to exist: otherwise a write that followed the link would fail anyway, and the
    // missing target would prove nothing.
    std::filesystem::create_directory("elsewhere");
    const std::string outside = std::filesystem::current_path() / "elsewhere" / "target.tga";
    ASSERT_EQ(symlink(outside.c_str(), "head_redp1.tga"), 0);

    EXPECT_EQ(Run(), common::EXIT_OK);

    // No prompt appears, so a link without a target does not count as an existing file.
    EXPECT_EQ(screen_.Transcript(),
              WroteLines({"head_redp1.tga", "head_redp2.tga", "body_redp1.tga", "body_redp2.tga",
                          "legs_redp1.tga", "legs_redp2.tga"}));
    EXPECT_FALSE(std::filesystem::is_symlink("head_redp1.tga"));
    // Needed beside the check above, because is_regular_file follows links and would also accept a
    // link to a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file("head_redp1.tga"));
    EXPECT_FALSE(std::filesystem::exists(outside));
}

// By default SIGXFSZ ends a process that writes past its file size limit; while it is ignored, the
// write fails with an error instead.
TEST(FileSizeSignalTest, IgnoredWhileTheGuardLivesThenPutBack) {
    auto current = [] {
        struct sigaction action {};
        // With a null new action the call only reads the current one and changes nothing.
        sigaction(SIGXFSZ, nullptr, &action);
        return action.sa_handler;
    };
    const auto before = current();
    // If the signal were already ignored, the checks below would pass even with a guard that did
    // nothing.
    ASSERT_NE(before, SIG_IGN);
    {
        // The inner block ends the guard's life, so the last check sees the handler after its
        // destructor has run.
        const platform::FileSizeSignalIgnored guard;
        EXPECT_EQ(current(), SIG_IGN);
    }
    EXPECT_EQ(current(), before);
}

}  // namespace
}  // namespace woundmap_test
