#include "common/files.h"

#include "common/platform/file_system.h"

namespace common {
namespace {

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualFolded(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

}  // namespace

bool u_IsExistingFile(const std::string& name) {
    const platform::FileStatus status = platform::StatusOf(name);
    return status.kind == platform::FileKind::ORDINARY && !status.system;
}

bool u_IsWriteProtected(const std::string& name) {
    const platform::FileStatus status = platform::StatusOf(name);
    return status.kind != platform::FileKind::MISSING && status.write_protected;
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

    std::string found;
    for (const std::string& entry : platform::ListFolder(dir)) {
        if (!EqualFolded(base, entry))
            continue;
        const std::string candidate = dir + entry;
        if (!u_IsExistingFile(candidate))
            continue;
        if (!found.empty())
            return "";  // ambiguous: refuse to guess
        found = candidate;
    }
    return found;
}

}  // namespace common
