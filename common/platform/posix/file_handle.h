#pragma once
// What a platform::File and a platform::Folder hold on POSIX: a descriptor.

#include "common/platform/file.h"
#include "common/platform/folder.h"
#include "common/platform/posix/unique_fd.h"

namespace platform {

struct File::Handle {
    common::UniqueFd fd;
};

struct Folder::Handle {
    common::UniqueFd fd;
};

}  // namespace platform
