#include "common/tool_startup.h"

#include <string>

#include "common/banner.h"
#include "common/command_line.h"
#include "common/console.h"
#include "common/process_args.h"

namespace common {

StringPool u_CollectArguments() {
    StringPool pool;
    // Counted apart from the pool, so the loop ends whatever the pool does.
    for (int index = 1;; ++index) {
        const std::string argument = u_ProcessArg(index);
        if (argument.empty())
            break;
        u_PoolAdd(pool, argument, POOL_ALWAYS_APPEND);
    }
    return pool;
}

namespace {

// "Did you mean: twinfold -Source one.pak", when that reading is possible.
void SuggestReading(const StringPool& pool, const LonelyHint& hint) {
    const std::string reading = u_HintForLonelyArguments(pool, hint);
    if (!reading.empty())
        u_PrintLine("Did you mean: " + reading);
}

}  // namespace

bool u_StartTool(std::string_view title, const LonelyHint& hint) {
    u_PrintBanner(title);
    StringPool pool = u_CollectArguments();
    const int result = u_ParseCommandLine(pool, false);
    if (result == PARSE_LONELY_ARGUMENT && !hint.Command.empty())
        SuggestReading(pool, hint);
    u_FreePool(pool);
    return result == PARSE_OK;
}

}  // namespace common
