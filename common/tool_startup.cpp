#include "common/tool_startup.h"

#include <string>

#include "common/banner.h"
#include "common/command_line.h"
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

bool u_StartTool(std::string_view title) {
    u_PrintBanner(title);
    StringPool pool = u_CollectArguments();
    const int result = u_ParseCommandLine(pool, false);
    u_FreePool(pool);
    return result == PARSE_OK;
}

}  // namespace common
