/*
 * Turns the command line into a FoldJob and runs the fold it describes. Options are bound to the
 * job before start-up, and the job's values are used only once start-up has succeeded. An
 * information request or a failed start ends the run before the fold.
 */
#include "twinfold/front_end.h"

#include <optional>

#include "common/ascii_text.h"
#include "common/exit_status.h"
#include "common/info_request.h"
#include "common/option_table.h"
#include "common/quiet_reports.h"
#include "common/tool_startup.h"
#include "twinfold/messages.h"
#include "twinfold/shrink_pak.h"
#include "twinfold/version.h"

namespace twinfold {
namespace {

// A flag option's value as the option table needs it: its text must read
// back as the number.
constexpr const char* LIST_FLAG_SPEC = "1";
constexpr const char* QUIET_FLAG_SPEC = "1";

}  // namespace

int p_SetSource(FoldJob& job, std::span<const std::string> params) {
    std::string typed = common::u_TrimBlanks(params.empty() ? "" : params[0]);
    std::string name = common::u_LowerAscii(typed);
    // Tested on the lowered name, so "Data.PAK" gets no second ending, while "Data" becomes
    // "data.pak" and "Data.pak". An empty value becomes ".pak".
    if (!name.ends_with(".pak")) {
        name += ".pak";
        typed += ".pak";
    }
    job.SourceName = std::move(name);
    job.SourceAsTyped = std::move(typed);
    return 0;
}

void p_RegisterOptions(FoldJob& job) {
    common::u_AddOption(
        "-Source", [&job](std::span<const std::string> params) { return p_SetSource(job, params); },
        "source", "Source PAK file", false);
    common::u_AddOption("-List", &job.ListOnly, LIST_FLAG_SPEC,
                        "Show what folding would do, write nothing", false);
    common::u_AddOption("-Quiet", &job.Quiet, QUIET_FLAG_SPEC,
                        "Print only problems and the summary", false);
}

int p_ShrinkSource(const FoldJob& job) {
    // The handler always stores a name ending in ".pak"; only a -Source
    // never given leaves none.
    if (!job.SourceName) {
        p_SayNoSource();
        return common::EXIT_PARSE_FAILED;
    }
    // The handler sets both names together, so the check above covers this one too.
    return p_ShrinkPAK(*job.SourceAsTyped, job.ListOnly ? ShrinkMode::LIST : ShrinkMode::REWRITE);
}

int p_Main(FoldJob& job) {
    p_RegisterOptions(job);
    if (const std::optional<int> answered =
            common::u_AnswerInfoRequest({TOOL_TITLE, TOOL_VERSION_LINE}))
        return *answered;
    if (!common::u_StartTool(TOOL_TITLE, {"twinfold", {"-Source"}}))
        return common::EXIT_PARSE_FAILED;
    // Built after start-up, when the option's value is known, and held in scope until the fold has
    // returned.
    const common::QuietReports quiet(job.Quiet != 0);
    return p_ShrinkSource(job);
}

}  // namespace twinfold
