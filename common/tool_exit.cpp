/*
 * Ends the output line only when the cursor has left column 1, so a finished line is not followed
 * by a blank one.
 */
#include "common/tool_exit.h"

#include "common/console.h"

namespace common {

void u_EndUnfinishedLine() {
    if (u_CursorColumn() != 1)
        u_PrintEmptyLine();
}

}  // namespace common
