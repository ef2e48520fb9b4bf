// The reading offered after "Lonely argument": lonely values go to the hint
// options in order, and only a reading every handler accepts is offered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/lonely_hint.h"
#include "common/option_table.h"
#include "common/string_pool.h"

namespace common {
namespace {

int Accept(std::span<const std::string>) {
    return 0;
}

// Refuses values holding a slash, as woundmap's handlers do.
int NoSlash(std::span<const std::string> params) {
    return params[0].find('/') == std::string::npos ? 0 : 1;
}

class LonelyHintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        u_ClearOptions();
        u_AddOption("-Suffix", NoSlash, "source", "", false);
        u_AddOption("-Model", NoSlash, "model", "", false);
        u_AddOption("-Size", Accept, "w h", "", false);
        u_AddOption("-Replace", &flags_, "4096", "", false);
        u_AddOption("-All", &flags_, "1", "", false);
    }
    void TearDown() override { u_ClearOptions(); }

    std::string Hint(const std::vector<std::string>& args) {
        StringPool pool;
        for (const std::string& arg : args)
            u_PoolAdd(pool, arg, POOL_ALWAYS_APPEND);
        std::string hint =
            u_HintForLonelyArguments(pool, {"tool", {"-Suffix", "-Model"}, {{"-All", "-Suffix"}}});
        u_FreePool(pool);
        return hint;
    }

    int flags_ = 0;
};

TEST_F(LonelyHintTest, LonelyValuesGoToTheHintOptionsNotGivenYet) {
    struct Case {
        std::vector<std::string> args;
        std::string hint;
    };
    const Case cases[] = {
        {{"red"}, "tool -Suffix red"},
        {{"red", "thug"}, "tool -Suffix red -Model thug"},
        {{"-r", "red", "-Size", "3", "4", "thug"}, "tool -r -Suffix red -Size 3 4 -Model thug"},
        {{"-S", "red", "thug"}, "tool -S red -Model thug"},
        {{"my skin"}, "tool -Suffix \"my skin\""},
        // -All stands in for -Suffix.
        {{"-A", "thug"}, "tool -A -Model thug"},
        {{"-All", "red", "thug"}, ""},
        // Nothing lonely, or no reading that the options would take.
        {{"-Suffix", "red"}, ""},
        {{"red", "thug", "more"}, ""},
        {{"sub/red"}, ""},
        {{"red", "-Unknown"}, ""},
        {{"-Suffix", "a", "-Suffix", "b"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        EXPECT_EQ(Hint(c.args), c.hint);
    }
}

}  // namespace
}  // namespace common
