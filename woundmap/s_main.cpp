/*
 * Takes the tool from option registration to its exit status. The options are bound to `job`
 * before u_StartTool, the checks then read what was stored there, and only a job that passes them
 * reaches a skin run.
 */
#include "woundmap/s_main.h"

#include <optional>

#include "common/exit_status.h"
#include "common/info_request.h"
#include "common/quiet_reports.h"
#include "common/tool_startup.h"
#include "woundmap/messages.h"
#include "woundmap/options.h"
#include "woundmap/skin_runs.h"
#include "woundmap/version.h"

namespace woundmap {
namespace {

bool HaveRequiredOptions(const SkinJob& job) {
    // SuffixGiven is tested because a blank -Suffix leaves SkinSuffix unset, yet still clashes
    // with -All.
    if (job.AllSkins && job.SuffixGiven) {
        s_SayAllWithSuffix();
        return false;
    }
    if (!job.AllSkins && !job.SkinSuffix) {
        s_SaySuffixUnspecified();
        return false;
    }
    if (!job.ModelName) {
        s_SayModelUnspecified();
        return false;
    }
    return true;
}

}  // namespace

int s_Main(SkinJob& job) {
    s_RegisterOptions(job);
    if (const std::optional<int> answered =
            common::u_AnswerInfoRequest({TOOL_TITLE, TOOL_VERSION_LINE}))
        return *answered;
    if (!common::u_StartTool(TOOL_TITLE,
                             {"woundmap", {"-Suffix", "-Model"}, {{"-All", "-Suffix"}}}))
        return common::EXIT_PARSE_FAILED;
    if (!HaveRequiredOptions(job))
        return common::EXIT_PARSE_FAILED;
    // Must be a named object: it lives until the return, and so spans the whole run.
    const common::QuietReports quiet(job.Quiet != 0);
    return job.AllSkins ? s_RunEverySkin(job) : s_RunSkin(job);
}

}  // namespace woundmap
