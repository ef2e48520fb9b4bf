// Skins large enough for the run to make its outputs ahead on other threads:
// every line, question and file must come as it does for a small skin, in
// the same order, whatever goes wrong where.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/exit_status.h"
#include "woundmap/generate_fixture.h"
#include "woundmap/skins_ahead.h"

namespace woundmap_test {
namespace {

// 600 x 600 24-bit bases (over a MiB each); templates with every kind of
// coverage, different per part and level.
constexpr std::uint16_t kSide = 600;

// The shift binds tighter than the OR, so the mixed number fills only the lower three bytes and
// every pixel comes out with alpha FF. The bases are written as 24-bit files, which have no place
// for any other alpha.
Pixels BasePixels(std::uint32_t seed) {
    Pixels pixels(std::size_t{kSide} * kSide);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>((i * 2654435761u) ^ seed) >> 8;
    return pixels;
}

// The kind of coverage changes every 37 pixels and repeats after 111: fully zero, opaque colour,
// then a raw value whose alpha may be anything. The seed shifts where the cycle starts. With seed
// 2, pixels 0 to 36 are raw, 37 to 73 are zero and 74 to 110 are opaque. Since 600 is no multiple
// of 111, the runs do not line up from row to row.
Pixels DamagePixels(std::uint32_t seed) {
    Pixels pixels(std::size_t{kSide} * kSide);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t v = static_cast<std::uint32_t>(i * 40503u + seed * 977u);
        const std::uint32_t kind = (i / 37 + seed) % 3;
        pixels[i] = kind == 0 ? 0 : kind == 1 ? (0xFF000000u | v >> 8) : v;
    }
    return pixels;
}

// The order matters: the expected console lines and the member positions in the archive both
// follow it.
const std::vector<std::string> kParts = {"head_", "body_", "legs_"};

// The images are made once, on the first call, and live until the program ends, so the returned
// reference stays valid. Each part takes three seeds in a row: head_ has 1 for its base and 2 and
// 3 for its two levels, body_ has 4 to 6, legs_ 7 to 9. A prefix outside kParts makes at() throw.
const PartImages& LargePart(const std::string& prefix) {
    static const std::map<std::string, PartImages> parts = [] {
        std::map<std::string, PartImages> made;
        std::uint32_t seed = 1;
        for (const std::string& prefix : kParts) {
            made[prefix] = {kSide, kSide, BasePixels(seed), DamagePixels(seed + 1),
                            DamagePixels(seed + 2)};
            seed += 3;
        }
        return made;
    }();
    return parts.at(prefix);
}

// The word "big" must agree with the skin name given to SetOptions in SetUp and with the base
// files WriteLargeSkin writes. For head_ and level 1 the name is head_bigp1.tga.
std::string OutputOf(const std::string& prefix, int level) {
    return Cat({prefix, "bigp", std::to_string(level), ".tga"});
}

// The folder "thug" must agree with the second argument of SetOptions in SetUp.
std::string TemplateOf(const std::string& prefix, int level) {
    return Cat({"models/actors/thug/", prefix, "p", std::to_string(level), ".tga"});
}

std::string Wrote(const std::string& prefix, int level) {
    return Cat({"Wrote '", OutputOf(prefix, level), "'\n"});
}

// WriteArchive is static and public because the spoil functions of the cases below call it from
// outside any fixture object.
class GenerateLargeTest : public GenerateTest {
  public:
    // The members of woundmap.pak; `change` may alter or drop any of them.
    static void WriteArchive(
        const std::function<void(std::vector<std::pair<std::string, Bytes>>&)>& change) {
        // The members are laid down part by part and level by level: 0 and 1 are head_ p1 and p2,
        // 2 and 3 are body_, 4 and 5 are legs_. Some changes pick a member by this position, so a
        // new order here would make them spoil a different template.
        std::vector<std::pair<std::string, Bytes>> members;
        for (const std::string& prefix : kParts)
            for (int level = 1; level <= 2; ++level)
                members.emplace_back(
                    TemplateOf(prefix, level),
                    TrueColor(kSide, kSide,
                              level == 1 ? LargePart(prefix).level1 : LargePart(prefix).level2,
                              32));
        change(members);
        WriteFile("woundmap.pak", PakFile(members));
    }

    static void WriteLargeSkin() {
        for (const std::string& prefix : kParts)
            WriteFile(Cat({prefix, "big.tga"}),
                      TrueColor(kSide, kSide, LargePart(prefix).base, 24));
        WriteArchive([](auto&) {});
    }

  protected:
    // The base fixture is set up first, and the options are then put on top of what it prepared.
    void SetUp() override {
        GenerateTest::SetUp();
        SetOptions("big", "thug");
    }
};

// This guards the other tests here. Should the run stop regarding a skin of this size as worth
// making ahead, they could still pass on the plain path without touching the threads they are
// meant for.
TEST_F(GenerateLargeTest, TheSkinIsLargeEnoughToBeMadeAhead) {
    WriteLargeSkin();
    EXPECT_TRUE(woundmap::s_WorthMakingAhead(job_));
}

// One way to spoil the skin and all that must follow from it: spoil runs after the complete skin
// is on disk, so it need only remove or overwrite what differs.
struct LargeCase {
    const char* what;
    std::function<void()> spoil;
    std::string console;
    int status;
    std::vector<std::string> missing;  // outputs not made
    std::string undamaged;             // an output written as its bare base
};

// GoogleTest finds this by argument lookup and shows the case's name in a failure, where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const LargeCase& c, std::ostream* os) {
    *os << c.what;
}

// GenerateLargeTest already brings in the test base class, so only the parameter interface is
// added; TestWithParam would bring in a second one.
class GenerateLargeCaseTest : public GenerateLargeTest,
                              public ::testing::WithParamInterface<LargeCase> {};

TEST_P(GenerateLargeCaseTest, LinesAndFilesComeAsForASmallSkin) {
    const LargeCase& c = GetParam();
    WriteLargeSkin();
    c.spoil();

    EXPECT_EQ(Run(), c.status);

    // The whole transcript is compared at once, so a line that is missing, doubled or out of turn
    // fails, however the threads were timed.
    EXPECT_EQ(screen_.Transcript(), c.console);
    for (const std::string& prefix : kParts) {
        for (int level = 1; level <= 2; ++level) {
            const std::string output = OutputOf(prefix, level);
            SCOPED_TRACE(output);
            if (std::find(c.missing.begin(), c.missing.end(), output) != c.missing.end()) {
                EXPECT_FALSE(Exists(output));
                continue;
            }
            // Every output not listed as missing must hold exact bytes, so a fault in one part may
            // not disturb the files of another.
            EXPECT_EQ(ReadFile(output), output == c.undamaged
                                            ? UndamagedFile(LargePart(prefix))
                                            : DamagedFile(LargePart(prefix), level));
        }
    }
}

std::string AllWrote() {
    std::string lines;
    for (const std::string& prefix : kParts)
        lines += Wrote(prefix, 1) + Wrote(prefix, 2);
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, GenerateLargeCaseTest,
    ::testing::Values(
        LargeCase{"all_inputs_fine", [] {}, AllWrote(), common::EXIT_OK, {}, ""},
        LargeCase{"missing_body_image",
                  [] { std::filesystem::remove("body_big.tga"); },
                  Wrote("head_", 1) + Wrote("head_", 2) +
                      "s_LoadFileChunk: 'body_big.tga' no found!\n" + Wrote("legs_", 1) +
                      Wrote("legs_", 2),
                  common::EXIT_WORK_FAILED,
                  {"body_bigp1.tga", "body_bigp2.tga"},
                  ""},
        LargeCase{"missing_template",
                  [] {
                      // Position 2 follows the four head_ and body_ members' order in
                      // WriteArchive. Only level 1 of body_ is lost; level 2 has its own template
                      // and is still made.
                      GenerateLargeTest::WriteArchive([](auto& members) {
                          members.erase(members.begin() + 2);  // body_p1
                      });
                  },
                  Wrote("head_", 1) + Wrote("head_", 2) +
                      "s_LoadFileChunk: unable to find 'models/actors/thug/body_p1.tga'\n" +
                      Wrote("body_", 2) + Wrote("legs_", 1) + Wrote("legs_", 2),
                  common::EXIT_WORK_FAILED,
                  {"body_bigp1.tga"},
                  ""},
        LargeCase{"template_of_another_size",
                  [] {
                      // Position 5 is legs_p2. A size that does not fit is only told, so the
                      // output is still written from its base and the status stays EXIT_OK.
                      GenerateLargeTest::WriteArchive([](auto& members) {
                          members[5].second = TrueColor(3, 1, {0xFFFFFFFF, 0, 0}, 32);
                      });
                  },
                  Wrote("head_", 1) + Wrote("head_", 2) + Wrote("body_", 1) + Wrote("body_", 2) +
                      Wrote("legs_", 1) +
                      "Template 'models/actors/thug/legs_p2.tga' is 3x1 but 'legs_big.tga' is "
                      "600x600: written without damage (use -Fit to scale it)\n" +
                      Wrote("legs_", 2),
                  common::EXIT_OK,
                  {},
                  "legs_bigp2.tga"},
        LargeCase{"head_image_that_does_not_decode",
                  [] {
                      // Byte 16 of a TGA header is the pixel depth, and 12 is one the decoder
                      // refuses. The file is found and loaded, so the fault shows only on
                      // decoding, and both head_ outputs fall away under a single line.
                      Bytes head = TrueColor(kSide, kSide, LargePart("head_").base, 24);
                      head[16] = 12;
                      GenerateLargeTest::WriteFile("head_big.tga", head);
                  },
                  "s_DecodeTGA: 'head_big.tga': Unsupported PixelDepth\n" + Wrote("body_", 1) +
                      Wrote("body_", 2) + Wrote("legs_", 1) + Wrote("legs_", 2),
                  common::EXIT_WORK_FAILED,
                  {"head_bigp1.tga", "head_bigp2.tga"},
                  ""}),
    [](const ::testing::TestParamInfo<LargeCase>& info) { return std::string(info.param.what); });

// A question waits while the other outputs are made; an answer No drops the
// output made for it, Always answers the rest.
TEST_F(GenerateLargeTest, QuestionsAreAskedInTurnAndNoDropsThatOutput) {
    WriteLargeSkin();
    const Bytes old_bytes = {'o', 'l', 'd'};
    // Three names are taken but only two questions come: "n" keeps head_bigp2, "a" replaces
    // body_bigp1 and also settles legs_bigp2.
    for (const std::string name : {"head_bigp2.tga", "body_bigp1.tga", "legs_bigp2.tga"})
        WriteFile(name, old_bytes);
    std::vector<std::string> prompts;
    std::string keys = "na";
    screen_.OnIdle([&](common::ScreenConsole& screen) {
        const std::string line = screen.Line(screen.CursorRow());
        // The idle hook may run more than once while the same question stands, so a line is noted
        // only when it differs from the last one.
        if (prompts.empty() || prompts.back() != line)
            prompts.push_back(line);
        if (!keys.empty()) {
            screen.PushKey(keys.substr(0, 1));
            keys.erase(0, 1);
        }
    });

    EXPECT_EQ(Run(), common::EXIT_OK);

    EXPECT_EQ(prompts, (std::vector<std::string>{
                           "\"head_bigp2.tga\" already exists, replace? [Yes/No/Always]",
                           "\"body_bigp1.tga\" already exists, replace? [Yes/No/Always]"}));
    EXPECT_EQ(ReadFile("head_bigp2.tga"), old_bytes);
    EXPECT_EQ(ReadFile("body_bigp1.tga"), DamagedFile(LargePart("body_"), 1));
    EXPECT_EQ(ReadFile("legs_bigp2.tga"), DamagedFile(LargePart("legs_"), 2));
    // The refused output leaves no line behind: body_bigp1 stands in row 2, right after
    // head_bigp1, and the five written outputs fill rows 1 to 5.
    EXPECT_EQ(screen_.Line(1), "Wrote 'head_bigp1.tga'");
    EXPECT_EQ(screen_.Line(2), "Wrote 'body_bigp1.tga'");
    EXPECT_EQ(screen_.Line(5), "Wrote 'legs_bigp2.tga'");
    EXPECT_EQ(screen_.Line(6), "");
}

// An output whose name is free is written ahead beside it; should the name
// be taken before the output's turn, the question is asked as ever, and the
// answer No leaves the file that took it and nothing beside it.
TEST_F(GenerateLargeTest, AnOutputWrittenAheadIsDroppedWhenItsNameIsTakenAndKept) {
    WriteLargeSkin();
    const Bytes old_bytes = {'o', 'l', 'd'};
    // The first output's name is taken so that the run stops at a question at once. That pause is
    // what lets the test act before the turn of legs_bigp2 comes.
    WriteFile("head_bigp1.tga", old_bytes);
    const Bytes taken = {'t', 'a', 'k', 'e', 'n'};
    const auto written_ahead = [] {
        // Only the start of the waiting file's name is matched; whatever follows "new-" is left
        // open.
        for (const auto& entry : std::filesystem::directory_iterator("."))
            if (entry.path().filename().string().starts_with(".legs_bigp2.tga.new-"))
                return true;
        return false;
    };
    std::string keys = "yn";
    bool name_taken = false;
    screen_.OnIdle([&](common::ScreenConsole& screen) {
        // At the first question: once the last output waits beside its
        // name, another program takes the name.
        if (!name_taken) {
            // The wait ends only when the other threads have put legs_bigp2 beside its name, so
            // the test depends on the run making outputs while the question is open. No key is
            // pushed before that, which keeps the run at its first question.
            while (!written_ahead())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            WriteFile("legs_bigp2.tga", taken);
            name_taken = true;
        }
        if (!keys.empty()) {
            screen.PushKey(keys.substr(0, 1));
            keys.erase(0, 1);
        }
    });

    EXPECT_EQ(Run(), common::EXIT_OK);

    EXPECT_EQ(ReadFile("head_bigp1.tga"), DamagedFile(LargePart("head_"), 1));
    EXPECT_EQ(ReadFile("legs_bigp2.tga"), taken);
    // After the answer No the file that waited beside the name must be gone, not merely unused.
    EXPECT_FALSE(written_ahead());
    EXPECT_EQ(ReadFile("legs_bigp1.tga"), DamagedFile(LargePart("legs_"), 1));
}

}  // namespace
}  // namespace woundmap_test
