#pragma once
// The one scratch folder of a fuzzing process, for the targets that need
// real files. It lives in memory-backed /dev/shm where there is one, so the
// syncs of an archive rewrite cost nothing, and goes away at exit. The
// process's current directory stays where libFuzzer was started, where its
// artifact names point.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace fuzz {

inline std::filesystem::path ScratchParent() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error))
        return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

inline const test_support::TempFolder& TheScratchFolder() {
    static const test_support::TempFolder folder(ScratchParent(), "skintools-fuzz");
    return folder;
}

}  // namespace fuzz
