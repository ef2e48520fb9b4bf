#include "common/option_table.h"
#include "common/process_args.h"
#include "common/tool_exit.h"
#include "twinfold/front_end.h"

int main(int argc, char** argv) {
    common::u_SetProcessArgs(argc, argv);
    const int status = twinfold::p_Main();
    common::u_ClearOptions();
    twinfold::p_ClearStoredValues();
    common::u_EndUnfinishedLine();
    return status;
}
