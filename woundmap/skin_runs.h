#pragma once
// The work of a run once its command line is in: one skin, or every skin
// of the current folder.

#include "woundmap/skin_job.h"

namespace woundmap {

// The skin the job's suffix names: its six outputs, then, with "-Preview",
// its picture. Returns the worse of their statuses.
int s_RunSkin(SkinJob& job);

// "-All": s_RunSkin for each skin of the current folder (s_FindSkins), in
// that order, each after a line naming it; the job's suffix is each one's in
// turn, and an answer Always holds for the skins after it. Returns the worst
// of their statuses, or EXIT_WORK_FAILED after a line when there is none.
int s_RunEverySkin(SkinJob& job);

}  // namespace woundmap
