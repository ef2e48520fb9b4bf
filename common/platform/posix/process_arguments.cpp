#include "common/platform/process_arguments.h"

namespace platform {

std::vector<std::string> ProcessArguments(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc && argv != nullptr; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    return args;
}

HelpConvention SystemHelpConvention() {
    // POSIX programs take "--help" as it is spelled; "/?" is a name here.
    return {};
}

}  // namespace platform
