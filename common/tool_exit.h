#pragma once
// What the program entry does on its way out, after the clean-up.

namespace common {

// Some messages (the parser's missing-parameters message) leave the cursor
// on their line; ending that line keeps the shell's prompt off it.
void u_EndUnfinishedLine();

}  // namespace common
