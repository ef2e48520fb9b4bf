#pragma once
// A hint after "Lonely argument": the command line as it was probably
// meant, with each value that stands alone given to the option it most
// likely belongs to ("twinfold one.pak" -> "twinfold -Source one.pak").

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/string_pool.h"

namespace common {

// How a tool would have its lonely values read.
struct LonelyHint {
    std::string_view Command;  // the program as a user types it: "twinfold"
    // Options of one parameter that lonely values go to, in the order a user
    // is likeliest to give them: {"-Suffix", "-Model"}.
    std::vector<std::string_view> Options;
    // Options that stand in for a hint option, {given, then not hinted}:
    // {"-All", "-Suffix"}.
    std::vector<std::pair<std::string_view, std::string_view>> InsteadOf = {};
};

// The command line of `pool` with every lonely value put behind the first
// hint option not given yet, each value one its option's handler accepts;
// empty when there is no lonely value, or some argument cannot be placed
// that way. The handlers are called with the values to ask them: call it
// only once the parse has failed, when the values are not used.
std::string u_HintForLonelyArguments(const StringPool& pool, const LonelyHint& hint);

}  // namespace common
