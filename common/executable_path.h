#pragma once
// Where the running program's own file is, so that a program can find the
// data installed with it.

#include <optional>
#include <string>

namespace common {

// The absolute path of the program file, symbolic links resolved; empty
// when the system cannot tell.
std::string u_ExecutablePath();

// Makes u_ExecutablePath answer `path` instead (tests stand the program in a
// folder of their own); none goes back to asking the system.
void u_SetExecutablePath(std::optional<std::string> path);

}  // namespace common
