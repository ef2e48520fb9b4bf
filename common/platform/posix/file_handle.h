#pragma once
// What a platform::File holds on POSIX: its descriptor.

#include "common/platform/file.h"
#include "common/platform/posix/unique_fd.h"

namespace platform {

struct File::Handle {
    common::UniqueFd fd;
};

}  // namespace platform
