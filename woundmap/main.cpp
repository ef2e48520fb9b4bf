#include "common/option_table.h"
#include "common/process_args.h"
#include "common/tool_exit.h"
#include "woundmap/options.h"
#include "woundmap/s_main.h"

int main(int argc, char** argv) {
    common::u_SetProcessArgs(argc, argv);
    const int status = woundmap::s_Main();
    common::u_ClearOptions();
    woundmap::s_ClearStoredValues();
    common::u_EndUnfinishedLine();
    return status;
}
