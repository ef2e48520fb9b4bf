/*
 * Combines the file's mode bits with access(), and counts a path that stat() cannot examine as
 * write-protected.
 */
#include "twinfold/write_protection.h"

#include <sys/stat.h>
#include <unistd.h>

namespace twinfold {

bool p_IsWriteProtected(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return true;
    const mode_t any_write = S_IWUSR | S_IWGRP | S_IWOTH;
    return (info.st_mode & any_write) == 0 || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace twinfold
