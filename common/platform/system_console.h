#pragma once
// The console backend of the system the tools run on, for the process's
// standard input and output.

#include "common/console.h"

namespace platform {

common::Console& SystemConsole();

}  // namespace platform
