#pragma once
// The opening both tools share once their options are registered: banner,
// argument collection, parse.

#include <string_view>

#include "common/lonely_hint.h"
#include "common/string_pool.h"

namespace common {

// Process arguments 1, 2, 3, ... up to the first empty one, each kept even
// when it repeats an earlier one.
StringPool u_CollectArguments();

// Prints the banner with the title, collects and parses the arguments (an
// empty command line is not allowed) and releases the pool. True when the
// parse succeeded; on failure the parser has printed why, and a lonely
// argument is followed by the command line as `hint` would have it read.
bool u_StartTool(std::string_view title, const LonelyHint& hint = {});

}  // namespace common
