#pragma once
// The process's arguments as UTF-8 texts, argument 0 first.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The arguments `main` was given, or, where the system hands `main` only an
// 8-bit code page's rendering of them, the same arguments read again in
// full from the system.
std::vector<std::string> ProcessArguments(int argc, const char* const* argv);

// How the system's own programs are asked for help, beside the portable
// "--help", "-h" and "-?": the further requests, and whether all of them
// are matched without regard to case, as the options are.
struct HelpConvention {
    std::span<const std::string_view> MoreRequests;
    bool IgnoreCase = false;
};
HelpConvention SystemHelpConvention();

}  // namespace platform
