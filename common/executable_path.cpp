#include "common/executable_path.h"

#include <unistd.h>

#include <utility>
#include <vector>

namespace common {
namespace {

std::optional<std::string>& StandIn() {
    static std::optional<std::string> path;
    return path;
}

// The kernel's own record of the running image; it names the real file
// even when the program was started through a link or a relative path.
std::string AskSystem() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return "";
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);  // cut short: try again with room to spare
    }
}

}  // namespace

std::string u_ExecutablePath() {
    if (StandIn())
        return *StandIn();
    return AskSystem();
}

void u_SetExecutablePath(std::optional<std::string> path) {
    StandIn() = std::move(path);
}

}  // namespace common
