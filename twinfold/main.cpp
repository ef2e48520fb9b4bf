#include "common/option_table.h"
#include "common/platform/broken_pipe.h"
#include "common/platform/standard_streams.h"
#include "common/platform/stop_signals.h"
#include "common/process_args.h"
#include "common/tool_exit.h"
#include "twinfold/fold_job.h"
#include "twinfold/front_end.h"

int main(int argc, char** argv) {
    platform::OpenMissingStandardStreams();
    platform::RemoveTemporariesOnStop();
    // A reader gone from the report ("twinfold ... | head -1") loses the
    // lines, never the fold, and the status still says how the fold went.
    platform::IgnoreBrokenPipe();
    common::u_SetProcessArgs(argc, argv);
    // Outlives the option table, whose handler is bound to it.
    twinfold::FoldJob job;
    const int status = twinfold::p_Main(job);
    common::u_ClearOptions();
    common::u_EndUnfinishedLine();
    return status;
}
