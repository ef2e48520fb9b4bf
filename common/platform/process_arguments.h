#pragma once
// The process's arguments as UTF-8 texts, argument 0 first.

#include <string>
#include <vector>

namespace platform {

// The arguments `main` was given, or, where the system hands `main` only an
// 8-bit code page's rendering of them, the same arguments read again in
// full from the system.
std::vector<std::string> ProcessArguments(int argc, const char* const* argv);

}  // namespace platform
