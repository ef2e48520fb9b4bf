/*
 * Runs generation and the optional picture for one skin or each found skin, sharing one job by
 * reference so that changed flags carry over, and keeps the worst status.
 */
#include "woundmap/skin_runs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/exit_status.h"
#include "woundmap/generate.h"
#include "woundmap/messages.h"
#include "woundmap/preview.h"
#include "woundmap/skin_folder.h"

namespace woundmap {

// The statuses are EXIT_OK and EXIT_WORK_FAILED; the larger is the worse.
static_assert(common::EXIT_WORK_FAILED > common::EXIT_OK);

int s_RunSkin(SkinJob& job) {
    const int generated = s_GenerateSkins(job);
    if (!job.PreviewSheet)
        return generated;
    // The picture is tried even after generation failed; max keeps that failure.
    return std::max(generated, s_WritePreview(job));
}

int s_RunEverySkin(SkinJob& job) {
    // Listed once before the loop, so files written during it add no skins.
    const std::vector<std::string> skins = s_FindSkins();
    if (skins.empty()) {
        s_SayNoSkins();
        return common::EXIT_WORK_FAILED;
    }
    int worst = common::EXIT_OK;
    for (const std::string& suffix : skins) {
        s_SaySkin(suffix);
        job.SkinSuffix = suffix;
        worst = std::max(worst, s_RunSkin(job));
    }
    return worst;
}

}  // namespace woundmap
