#include "common/executable_path.h"

#include <utility>

#include "common/platform/file_system.h"

namespace common {
namespace {

std::optional<std::string>& StandIn() {
    static std::optional<std::string> path;
    return path;
}

}  // namespace

std::string u_ExecutablePath() {
    if (StandIn())
        return *StandIn();
    return platform::ExecutablePath();
}

void u_SetExecutablePath(std::optional<std::string> path) {
    StandIn() = std::move(path);
}

}  // namespace common
