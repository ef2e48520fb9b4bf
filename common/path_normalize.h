#pragma once
// Rewrites a file or directory path into one canonical form.

#include <string>

namespace common {

// Flags of u_NormalizePath.
inline constexpr int PATH_NO_TRAILING_SLASH = 1;
// Prefix the current directory unless the path has a drive letter ("C:").
inline constexpr int PATH_MAKE_ABSOLUTE = 2;

// "/" as the only separator (backslashes count as separators too), no "."
// segments, ".." folded into the segment before it where there is one,
// blanks around segment names removed, a leading separator dropped, and a
// trailing "/" unless PATH_NO_TRAILING_SLASH. An empty or all-blank path
// becomes empty whatever the flags. No tool calls it; it stays as the
// framework's own routine.
void u_NormalizePath(std::string& path, int flags);

}  // namespace common
