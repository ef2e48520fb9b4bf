/*
 * Checks the program's first argument against the version request, then against the help requests,
 * and prints the answer to the one that matches. An empty optional tells the caller to carry on
 * with the command line.
 */
#include "common/info_request.h"

#include <array>
#include <string>

#include "common/banner.h"
#include "common/console.h"
#include "common/ascii_text.h"
#include "common/exit_status.h"
#include "common/platform/process_arguments.h"
#include "common/process_args.h"
#include "common/syntax_screen.h"

namespace common {
namespace {

constexpr std::array<std::string_view, 3> HELP_REQUESTS = {"--help", "-h", "-?"};
constexpr std::string_view VERSION_REQUEST = "--version";

bool IsHelpRequest(std::string_view argument) {
    const platform::HelpConvention system = platform::SystemHelpConvention();
    const auto matches = [&](std::string_view request) {
        // Case folding covers the common requests too, so "--HELP" matches where the system
        // ignores case; the version request is compared elsewhere and stays exact.
        return system.IgnoreCase ? u_EqualFolded(argument, request) : argument == request;
    };
    for (const std::string_view request : HELP_REQUESTS)
        if (matches(request))
            return true;
    for (const std::string_view request : system.MoreRequests)
        if (matches(request))
            return true;
    return false;
}

}  // namespace

std::optional<int> u_AnswerInfoRequest(const ToolIdentity& tool) {
    // Later arguments are not looked at: "--help" in second place gives no answer here.
    const std::string first = u_ProcessArg(1);
    if (first == VERSION_REQUEST) {
        u_PrintLine(tool.VersionLine);
        return EXIT_OK;
    }
    if (IsHelpRequest(first)) {
        u_PrintBanner(tool.Title);
        u_PrintSyntaxText();
        return EXIT_OK;
    }
    return std::nullopt;
}

}  // namespace common
