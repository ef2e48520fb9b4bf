#include "common/choice_prompt.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/replace_flags.h"
#include "common/screen_console.h"
#include "support/scratch_dir.h"

namespace common {
namespace {

const std::string kUp{KEY_EXTENDED, 0x48};
const std::string kF1{KEY_EXTENDED, 0x3B};

// --- u_AskChoice ---

struct ChoiceCase {
    std::string choices;
    std::string keys;  // pressed in order; the answer must take exactly one
    int answer;
};

class AskChoiceAnswers : public testing::TestWithParam<ChoiceCase> {};

TEST_P(AskChoiceAnswers, FirstMatchingKeyWins) {
    const ChoiceCase& c = GetParam();
    ScreenConsole screen;
    ScopedConsole scoped(screen);
    screen.PushKeys(c.keys);
    screen.PushKeys("!");  // must still be queued afterwards

    EXPECT_EQ(u_AskChoice("Go on", c.choices), c.answer);
    EXPECT_EQ(screen.ReadKey(), "!");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AskChoiceAnswers,
    testing::Values(ChoiceCase{"", "y", 1}, ChoiceCase{"", "N", 2},
                    ChoiceCase{"Yes/No/Always", "a", 3}, ChoiceCase{"Yes/No/Always", "A", 3},
                    ChoiceCase{"yes/no", "Y", 1},
                    // Yellow can never be chosen: Yes comes first with the same key.
                    ChoiceCase{"Yes/Yellow", "y", 1}, ChoiceCase{"Yes/Yellow", "Y", 1},
                    // Keys that select nothing are dropped on the way.
                    ChoiceCase{"Yes/No", "xq7 \n\x1bn", 2},
                    // An empty answer's key is the "/" that ends it.
                    ChoiceCase{"Red//Blue", "/", 2}, ChoiceCase{"Red//Blue/", "B", 3}));

TEST(AskChoice, IgnoresKeysThatTypeNoCharacter) {
    ScreenConsole screen;
    ScopedConsole scoped(screen);
    // KEY_EXTENDED + 'y' must not pass for y, nor F1 for anything.
    screen.PushKey(std::string{KEY_EXTENDED, 'y'});
    screen.PushKey(kF1);
    screen.PushKeys("n");
    EXPECT_EQ(u_AskChoice("Go on", ""), 2);
}

// Answers each wait for a key with the next scripted key, and fails the
// test if the prompt looks for keys over and over without waiting.
class ScriptedKeys {
  public:
    ScriptedKeys(ScreenConsole& screen, std::vector<std::string> keys,
                 std::function<void(ScreenConsole&)> on_wait = {})
        : keys_(std::move(keys)), on_wait_(std::move(on_wait)) {
        screen.SetInputClosedWhenEmpty(false);
        screen.OnIdle([this](ScreenConsole& s) { Idle(s); });
    }

  private:
    void Idle(ScreenConsole& screen) {
        if (screen.WaitCount() == waits_seen_) {
            if (++polls_without_wait_ > 100) {
                ADD_FAILURE() << "the prompt polls for keys without waiting";
                screen.SetInputClosedWhenEmpty(true);
            }
            return;
        }
        waits_seen_ = screen.WaitCount();
        polls_without_wait_ = 0;
        if (on_wait_)
            on_wait_(screen);
        if (next_ < keys_.size())
            screen.PushKey(keys_[next_++]);
    }

    std::vector<std::string> keys_;
    std::function<void(ScreenConsole&)> on_wait_;
    std::size_t next_ = 0;
    int waits_seen_ = 0;
    int polls_without_wait_ = 0;
};

TEST(AskChoice, ShowsPromptWaitsAndWipesIt) {
    ScreenConsole screen;
    ScopedConsole scoped(screen);
    std::vector<std::string> seen;
    std::vector<int> seen_columns;
    ScriptedKeys script(screen, {kUp, kF1, "x", "n"}, [&](ScreenConsole& s) {
        seen.push_back(s.RawLine(1));
        seen_columns.push_back(s.CursorColumn());
    });

    EXPECT_EQ(u_AskChoice("Save", "Yes/No"), 2);

    // The prompt stayed exactly as shown while the other keys came in.
    const std::string prompt = "Save? [Yes/No]";
    EXPECT_EQ(seen, std::vector<std::string>(4, prompt));
    EXPECT_EQ(seen_columns, std::vector<int>(4, static_cast<int>(prompt.size()) + 1));
    // Wiped with exactly as many blanks as the prompt took, cursor back home.
    EXPECT_EQ(screen.RawLine(1), std::string(prompt.size(), ' '));
    EXPECT_EQ(screen.CursorColumn(), 1);
    EXPECT_EQ(screen.CursorRow(), 1);
    EXPECT_EQ(screen.Transcript().find('\n'), std::string::npos);  // no line end
}

TEST(AskChoice, MidLinePromptKeepsTheTextBeforeIt) {
    ScreenConsole screen;
    ScopedConsole scoped(screen);
    u_PrintEmptyLine();
    u_SetTextColor(15);
    u_Print("Step 2: ", false);
    std::string shown;
    ScriptedKeys script(screen, {"y"}, [&](ScreenConsole& s) { shown = s.Line(2); });

    EXPECT_EQ(u_AskChoice("Copy", ""), 1);

    EXPECT_EQ(shown, "Step 2: Copy? [Yes/No]");
    EXPECT_EQ(screen.ColorAt(2, 9), 15);  // printed in the caller's colour
    EXPECT_EQ(screen.RawLine(2), "Step 2: " + std::string(14, ' '));
    EXPECT_EQ(screen.CursorColumn(), 9);
    EXPECT_EQ(screen.CursorRow(), 2);
    EXPECT_EQ(screen.ColoredTranscript(), "\n{15}Step 2: Copy? [Yes/No]" + std::string(14, ' '));
}

TEST(AskChoice, WrappedPromptIsWipedOnBothRows) {
    ScreenConsole screen(10, 5);
    ScopedConsole scoped(screen);
    screen.PushKeys("n");

    EXPECT_EQ(u_AskChoice("Go", "Yes/No"), 2);

    // "Go? [Yes/No]" took 12 columns; 12 blanks cover it, and no more: the
    // cursor stays on the second row.
    EXPECT_EQ(screen.Line(1), "");
    EXPECT_EQ(screen.Line(2), "");
    EXPECT_EQ(screen.RawLine(2), "  ");
    EXPECT_EQ(screen.CursorRow(), 1);
    EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(AskChoice, EndedInputMeansNoAnswerAndTheWipe) {
    ScreenConsole screen;
    ScopedConsole scoped(screen);
    screen.PushKeys("xz");  // read, rejected, then input is over

    EXPECT_EQ(u_AskChoice("Save", ""), 0);

    EXPECT_EQ(screen.Transcript(), "Save? [Yes/No]" + std::string(14, ' '));
    EXPECT_EQ(screen.Line(1), "");
    EXPECT_EQ(screen.CursorColumn(), 1);
}

// --- u_ConfirmReplace ---

class ConfirmReplace : public testing::Test {
  protected:
    std::string PathOf(const std::string& name) const { return dir_ / name; }

    std::string MakeFile(const std::string& name, const std::string& bytes = "old bytes") {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::string PromptFor(const std::string& path) {
        // The question, then as many blanks as it took.
        const std::string prompt = "\"" + path + "\" already exists, replace? [Yes/No/Always]";
        return prompt + std::string(prompt.size(), ' ');
    }

    test_support::ScratchDir dir_;
    ScreenConsole screen_{200, 25};
    ScopedConsole scoped_{screen_};
};

TEST_F(ConfirmReplace, FreeNameOrDirectoryGoesAheadWithoutAsking) {
    std::filesystem::create_directory(PathOf("skins"));
    screen_.PushKeys("n");
    int flags = 0;
    for (const std::string& name : {PathOf("missing.tga"), PathOf("skins")}) {
        EXPECT_TRUE(u_ConfirmReplace(name, &flags, REPLACE_ALWAYS)) << name;
    }
    EXPECT_EQ(screen_.Transcript(), "");
    EXPECT_EQ(screen_.ReadKey(), "n");  // nobody asked
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("skins")));
    EXPECT_EQ(flags, 0);
}

struct AnswerCase {
    std::string keys;
    bool result;
    bool file_remains;
    int flags_after;
};

class ConfirmReplaceAnswers : public ConfirmReplace,
                              public testing::WithParamInterface<AnswerCase> {};

TEST_P(ConfirmReplaceAnswers, AnswerDecidesFileAndFlags) {
    const AnswerCase& c = GetParam();
    const std::string path = MakeFile("head_redp1.tga");
    screen_.PushKeys(c.keys);
    int flags = 1;  // an unrelated bit stays as it is

    EXPECT_EQ(u_ConfirmReplace(path, &flags, REPLACE_ALWAYS), c.result);

    EXPECT_EQ(screen_.Transcript(), PromptFor(path));
    EXPECT_EQ(std::filesystem::exists(path), c.file_remains);
    if (c.file_remains) {
        EXPECT_EQ(Contents(path), "old bytes");
    }
    EXPECT_EQ(flags, c.flags_after);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmReplaceAnswers,
                         testing::Values(AnswerCase{"y", true, false, 1},
                                         AnswerCase{"N", false, true, 1},
                                         AnswerCase{"qa", true, false, 1 | REPLACE_ALWAYS},
                                         // Input over before an answer: nothing is replaced.
                                         AnswerCase{"", false, true, 1}));

TEST_F(ConfirmReplace, AlwaysReplacesLaterFilesWithoutAsking) {
    const std::string first = MakeFile("head_redp1.tga");
    const std::string second = MakeFile("head_redp2.tga");
    int flags = 0;
    screen_.PushKeys("a");

    EXPECT_TRUE(u_ConfirmReplace(first, &flags, REPLACE_ALWAYS));
    EXPECT_EQ(flags, REPLACE_ALWAYS);
    // No key is left: a second question would get no answer and keep the file.
    EXPECT_TRUE(u_ConfirmReplace(second, &flags, REPLACE_ALWAYS));

    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_EQ(screen_.Transcript(), PromptFor(first));
}

TEST_F(ConfirmReplace, FlagsDecideWhetherToAsk) {
    struct Case {
        int* flags;
        int mask;
        bool asks;
    };
    int set = REPLACE_ALWAYS;
    int other_bit = 1;
    for (const Case& c : {Case{&set, REPLACE_ALWAYS, false}, Case{&other_bit, REPLACE_ALWAYS, true},
                          Case{&set, 0, true}, Case{nullptr, REPLACE_ALWAYS, true}}) {
        ScreenConsole screen(200, 25);
        ScopedConsole scoped(screen);
        const std::string path = MakeFile("body_redp1.tga");
        screen.PushKeys("a");

        EXPECT_TRUE(u_ConfirmReplace(path, c.flags, c.mask));

        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(screen.Transcript(), c.asks ? PromptFor(path) : "");
    }
    EXPECT_EQ(other_bit, 1 | REPLACE_ALWAYS);  // Always answered with flags given
}

TEST_F(ConfirmReplace, ReadOnlyFileIsLeftUnchangedWhateverTheFlags) {
    const std::string path = MakeFile("legs_redp2.tga", "keep me");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    for (int flags : {0, REPLACE_ALWAYS}) {
        ScreenConsole screen(200, 25);
        ScopedConsole scoped(screen);
        screen.PushKeys("y");

        EXPECT_FALSE(u_ConfirmReplace(path, &flags, REPLACE_ALWAYS));

        EXPECT_EQ(screen.Transcript(), "\"" + path + "\" is read-only, left unchanged\n");
        EXPECT_EQ(screen.ReadKey(), "y");  // not asked
        EXPECT_EQ(Contents(path), "keep me");
    }
}

}  // namespace
}  // namespace common
