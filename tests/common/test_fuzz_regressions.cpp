// Inputs that fuzzing found to break the framework, kept so they stay fixed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/process_args.h"
#include "common/string_pool.h"
#include "common/tool_startup.h"

namespace common {
namespace {

// fuzz_command_line input 01 2d 53 00 78 2e 50 41 4b 00 2d 53 00 79: twinfold
// started as "-S x.PAK -S y". While the collection's flag was ignored, the
// repeated "-S" was found instead of stored again, the count stood still and
// the collection asked for the same argument forever.
TEST(FuzzRegressionTest, RepeatedArgumentsAreEachCollected) {
    const std::vector<std::string> args = {"-S", "x.PAK", "-S", "y"};
    StringPool pool;
    for (const std::string& arg : args)
        u_PoolAdd(pool, arg, POOL_ALWAYS_APPEND);
    // Checked on the pool first: the collection below would never end.
    ASSERT_EQ(pool.Count, 4);
    u_FreePool(pool);

    std::vector<std::string> process = {"twinfold"};
    process.insert(process.end(), args.begin(), args.end());
    u_SetProcessArgs(process);
    StringPool collected = u_CollectArguments();
    ASSERT_EQ(collected.Count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(u_PoolString(collected, i), args[static_cast<std::size_t>(i)]);
    u_FreePool(collected);
}

}  // namespace
}  // namespace common
