#include "common/platform/process_arguments.h"

#include <windows.h>
// After windows.h, on which it builds.
#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/platform/win32/wide_text.h"

namespace platform {
namespace {

// cmd's own programs answer "/?"; "-help" is an option like the others.
constexpr std::string_view MORE_HELP_REQUESTS[] = {"/?", "-help"};

struct LocalFreer {
    void operator()(wchar_t** block) const { LocalFree(block); }
};

std::vector<std::string> AsGiven(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc && argv != nullptr; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    return args;
}

// The C runtime hands `main` a copy of its own list, so the list is told by
// its texts: the same count and the same texts as the runtime's.
bool IsProcessArgv(int argc, const char* const* argv) {
    if (argv == nullptr || argc != __argc)
        return false;
    for (int i = 0; i < argc; ++i)
        if (argv[i] == nullptr || std::strcmp(argv[i], __argv[i]) != 0)
            return false;
    return true;
}

}  // namespace

std::vector<std::string> ProcessArguments(int argc, const char* const* argv) {
    // `main` gets its arguments in the ANSI code page, where a name in
    // another script is lost. The process's own arguments are read again,
    // in UTF-16, from the command line; any other list is taken as given.
    if (!IsProcessArgv(argc, argv))
        return AsGiven(argc, argv);
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalFreer> wide(CommandLineToArgvW(GetCommandLineW(), &count));
    if (!wide || count != argc)
        return AsGiven(argc, argv);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i)
        args.push_back(Utf8FromWide(wide.get()[i]));
    return args;
}

HelpConvention SystemHelpConvention() {
    return {MORE_HELP_REQUESTS, true};
}

}  // namespace platform
