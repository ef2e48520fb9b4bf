#include "twinfold/front_end.h"

#include "common/ascii_text.h"
#include "common/console.h"
#include "common/exit_status.h"
#include "common/info_request.h"
#include "common/option_table.h"
#include "common/tool_startup.h"
#include "twinfold/shrink_pak.h"
#include "twinfold/version.h"

namespace twinfold {
namespace {

std::optional<std::string> g_source_name;

}  // namespace

int p_SetSource(std::span<const std::string> params) {
    std::string name = common::u_LowerAscii(common::u_TrimBlanks(params.empty() ? "" : params[0]));
    if (!name.ends_with(".pak"))
        name += ".pak";
    g_source_name = std::move(name);
    return 0;
}

void p_RegisterOptions() {
    common::u_AddOption("-Source", p_SetSource, "source", "Source PAK file", false);
}

const std::optional<std::string>& SourceName() {
    return g_source_name;
}

int p_ShrinkSource() {
    if (!g_source_name || g_source_name->empty()) {
        common::u_PrintLine("No PAK specified");
        return common::EXIT_PARSE_FAILED;
    }
    const std::string name = *g_source_name;
    return p_ShrinkPAK(name);
}

int p_Main() {
    p_RegisterOptions();
    if (const std::optional<int> answered =
            common::u_AnswerInfoRequest({TOOL_TITLE, TOOL_VERSION_LINE}))
        return *answered;
    if (!common::u_StartTool(TOOL_TITLE))
        return common::EXIT_PARSE_FAILED;
    return p_ShrinkSource();
}

void p_ClearStoredValues() {
    g_source_name.reset();
}

}  // namespace twinfold
