/*
 * Keeps one process-wide argument list, which each set replaces whole and a lookup reads by index.
 * The pointer form only converts its input and hands it to the vector form.
 */
#include "common/process_args.h"

#include <utility>

#include "common/platform/process_arguments.h"

namespace common {
namespace {

// The list is built at its first use, so a lookup before any set finds it empty.
std::vector<std::string>& StoredArgs() {
    static std::vector<std::string> args;
    return args;
}

}  // namespace

void u_SetProcessArgs(int argc, const char* const* argv) {
    u_SetProcessArgs(platform::ProcessArguments(argc, argv));
}

void u_SetProcessArgs(std::vector<std::string> args) {
    StoredArgs() = std::move(args);
}

std::string u_ProcessArg(int index) {
    const std::vector<std::string>& args = StoredArgs();
    if (index < 0 || index >= static_cast<int>(args.size()))
        return "";
    return args[static_cast<std::size_t>(index)];
}

}  // namespace common
