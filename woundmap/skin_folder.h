#pragma once
// The skins of a folder, for "-All": every suffix that names a base image
// of some body part.

#include <string>
#include <vector>

namespace woundmap {

// The suffixes the names make, sorted (byte order) and each once: a name
// that is a body part's prefix, a suffix and ".tga", in any letter case,
// gives the suffix lowered, as "-Suffix" would store it. Passed over: a
// suffix that "-Suffix" would not take as it is (blanks at an end, a '\'),
// and one that is another found suffix followed by "p1" or "p2", since
// those files are that skin's outputs ("head_redp1.tga" beside
// "head_red.tga").
std::vector<std::string> SkinSuffixesOf(const std::vector<std::string>& names);

// SkinSuffixesOf the ordinary files (links followed) in the current folder.
std::vector<std::string> s_FindSkins();

}  // namespace woundmap
