#pragma once
// The process arguments by index, stored once by the program entry so that
// any routine (the argument collection, the syntax screen's heading) can
// look them up.

#include <string>
#include <vector>

namespace common {

// Replaces the stored arguments; index 0 is the program path as started.
void u_SetProcessArgs(int argc, const char* const* argv);
void u_SetProcessArgs(std::vector<std::string> args);

// The argument at an index; empty text at or beyond the end (and for a
// negative index), as for an argument that is itself empty.
std::string u_ProcessArg(int index);

}  // namespace common
