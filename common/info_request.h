#pragma once
// The questions every command-line user asks first, "--help" and
// "--version", answered before the command line is parsed.

#include <optional>
#include <string_view>

namespace common {

// What a tool says about itself.
struct ToolIdentity {
    std::string_view Title;        // the banner's title
    std::string_view VersionLine;  // "woundmap 0.2"
};

// When the first argument is, as a whole, "--help", "-h" or "-?" (on
// Windows also "/?" or "-help", any of them in any case), prints the
// banner and the syntax screen without waiting for a key; when it is
// "--version", prints the version line alone. Returns the exit status then,
// and nothing (having printed nothing) for any other command line, which is
// parsed as usual.
std::optional<int> u_AnswerInfoRequest(const ToolIdentity& tool);

}  // namespace common
