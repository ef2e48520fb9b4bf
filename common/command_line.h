#pragma once
// The command-line parser: walks the collected arguments against the option
// table, sets flag options, calls handlers, and reports the first argument
// it cannot place.

#include "common/string_pool.h"

namespace common {

// Results of u_ParseCommandLine; a handler's own non-zero result is passed
// on as it is, so these codes alone do not tell every cause apart.
inline constexpr int PARSE_OK = 0;
inline constexpr int PARSE_MISSING_PARAMETERS = 1;  // also: an option without a target
inline constexpr int PARSE_UNKNOWN_PARAMETER = 2;
inline constexpr int PARSE_LONELY_ARGUMENT = 3;
inline constexpr int PARSE_EMPTY_COMMAND_LINE = 4;

// Options match by name with A-Z folded, or when the argument in upper case
// equals their abbreviation; each non-repeatable option matches only once.
// An empty pool shows the syntax screen unless allow_empty is set.
int u_ParseCommandLine(const StringPool& pool, bool allow_empty);

}  // namespace common
