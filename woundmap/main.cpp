/*
 * Sets up the standard streams and signal handling before any work, then runs s_Main on a single
 * job.
 */
#include "common/option_table.h"
#include "common/platform/broken_pipe.h"
#include "common/platform/standard_streams.h"
#include "common/platform/stop_signals.h"
#include "common/process_args.h"
#include "common/tool_exit.h"
#include "woundmap/s_main.h"
#include "woundmap/skin_job.h"

int main(int argc, char** argv) {
    platform::OpenMissingStandardStreams();
    platform::RemoveTemporariesOnStop();
    platform::IgnoreBrokenPipe();
    common::u_SetProcessArgs(argc, argv);
    // Outlives the option table, whose handlers are bound to it.
    woundmap::SkinJob job;
    // Kept in a variable so that the clean-up below runs before the process ends.
    const int status = woundmap::s_Main(job);
    common::u_ClearOptions();
    common::u_EndUnfinishedLine();
    return status;
}
