#pragma once
// The banner both tools print first: rules as wide as the console around
// the title, the suite's line and the old joke, roughly centred.

#include <string_view>

namespace common {

// Printed in the console's current colours; on a console of width 0 (output
// not a terminal) there are no rules and no indents.
void u_PrintBanner(std::string_view title);

}  // namespace common
