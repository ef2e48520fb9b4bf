#pragma once
// The process exit statuses of both tools, in one place.

#include <cstdlib>

namespace common {

// The run ended as it should.
inline constexpr int EXIT_OK = 0;
// The work itself failed. The C library already owns the name EXIT_FAILURE
// as a macro (with this same value), so the constant has a name of its own.
inline constexpr int EXIT_WORK_FAILED = 1;
static_assert(EXIT_FAILURE == EXIT_WORK_FAILED);
// A command-line error or a missing required option. 255 rather than -1:
// POSIX shells see 255 for both, but Windows keeps -1 as it is, which cmd's
// "if errorlevel 1" takes for success.
inline constexpr int EXIT_PARSE_FAILED = 255;

}  // namespace common
