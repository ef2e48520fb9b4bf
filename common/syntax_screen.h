#pragma once
// The tools' only help text, generated from the option table.

#include <string_view>

#include "common/option_table.h"

namespace common {

// Colours of the option forms and the syntax screen.
inline constexpr int COLOR_TEXT = 7;
inline constexpr int COLOR_PLACEHOLDER = 8;
inline constexpr int COLOR_BRIGHT = 15;

// Prints prefix, the option's coloured form (its name with capitals, digits
// and first character bright, then " <name>" per parameter) and suffix,
// without a line end. The colour is 7 afterwards.
void u_PrintOptionForm(const OptionEntry& entry, std::string_view prefix, std::string_view suffix);

// Prints the heading with the program's file name and one line per option,
// descriptions in a column of their own. The colour is 7 afterwards.
void u_PrintSyntaxText();

// The syntax screen the parser shows: the text, then a wait for a key.
void u_PrintSyntax();

}  // namespace common
