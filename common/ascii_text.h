#pragma once
// Small text helpers. The tools' texts are single-byte strings whose letter
// case is folded for A to Z only, and whose blanks are the space character
// only; bytes above 127 are never changed.

#include <string>
#include <string_view>

namespace common {

// The text without spaces (character 32) at either end.
std::string u_TrimBlanks(std::string_view text);

// A to Z become a to z; every other byte stays as it is.
char u_LowerAsciiChar(char c);
std::string u_LowerAscii(std::string_view text);
std::string u_UpperAscii(std::string_view text);

bool u_IsAsciiCapitalOrDigit(char c);

// No byte above 127.
bool u_IsAscii(std::string_view text);

// Equal with A-Z folded to a-z on both sides.
bool u_EqualFolded(std::string_view a, std::string_view b);

}  // namespace common
