#include "woundmap/s_main.h"

#include "common/console.h"
#include "common/exit_status.h"
#include "common/tool_startup.h"
#include "woundmap/generate.h"
#include "woundmap/options.h"

namespace woundmap {
namespace {

bool HaveRequiredOptions() {
    if (!SkinSuffix()) {
        common::u_PrintLine("Suffix unspecified");
        return false;
    }
    if (!ModelName()) {
        common::u_PrintLine("Model unspecified");
        return false;
    }
    return true;
}

}  // namespace

int s_Main() {
    s_RegisterOptions();
    if (!common::u_StartTool("Woundmap, version 0.2"))
        return common::EXIT_PARSE_FAILED;
    if (!HaveRequiredOptions())
        return common::EXIT_PARSE_FAILED;
    return s_GenerateSkins();
}

}  // namespace woundmap
