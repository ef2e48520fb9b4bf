#include "common/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace common {
namespace {

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualFolded(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return i == a.size() && b[i] == '\0';
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

bool u_IsExistingFile(const std::string& name) {
    struct stat info {};
    return !name.empty() && stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool u_IsWriteProtected(const std::string& name) {
    struct stat info {};
    if (name.empty() || stat(name.c_str(), &info) != 0)
        return false;
    const bool no_write_bit = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return no_write_bit || access(name.c_str(), W_OK) != 0;
}

std::string u_ResolveFileName(const std::string& name) {
    if (name.empty())
        return "";
    if (u_IsExistingFile(name))
        return name;

    const std::size_t slash = name.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base.empty())
        return "";

    std::unique_ptr<DIR, DirCloser> handle(opendir(dir.empty() ? "." : dir.c_str()));
    if (!handle)
        return "";
    std::string found;
    while (const dirent* entry = readdir(handle.get())) {
        if (!EqualFolded(base, entry->d_name))
            continue;
        const std::string candidate = dir + entry->d_name;
        if (!u_IsExistingFile(candidate))
            continue;
        if (!found.empty())
            return "";  // ambiguous: refuse to guess
        found = candidate;
    }
    return found;
}

}  // namespace common
