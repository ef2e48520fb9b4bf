#include "common/files.h"

#include <algorithm>

#include "common/ascii_text.h"
#include "common/platform/file_system.h"

namespace common {

bool u_IsExistingFile(const std::string& name) {
    const platform::FileStatus status = platform::StatusOf(name);
    return status.Kind == platform::FileKind::ORDINARY && !status.System;
}

bool u_IsWriteProtected(const std::string& name) {
    const platform::FileStatus status = platform::StatusOf(name);
    return status.Kind != platform::FileKind::MISSING && status.WriteProtected;
}

namespace {

bool IsFolder(const std::string& path) {
    return platform::StatusOf(path).Kind == platform::FileKind::FOLDER;
}

// `part` of the folder `folder` ("" for the current one, otherwise ending in
// "/"), as `fits` wants it: the exact name when it fits, otherwise the one
// entry that matches it with A-Z folded and fits. No path when there is no
// such entry; when there are several, each of them is clashing.
FileLookup ResolvePart(const std::string& folder, const std::string& part,
                       bool (*fits)(const std::string&)) {
    if (fits(folder + part))
        return {folder + platform::StoredSpelling(folder, part), {}};
    std::vector<std::string> found;
    for (const std::string& entry : platform::ListFolder(folder))
        if (u_EqualFolded(part, entry) && fits(folder + entry))
            found.push_back(folder + entry);
    if (found.empty())
        return {};
    if (found.size() == 1)
        return {found.front(), {}};
    // Ambiguous: refuse to guess, and name them in an order that does not
    // depend on the folder's.
    std::sort(found.begin(), found.end());
    return {"", std::move(found)};
}

}  // namespace

FileLookup u_LookUpFile(const std::string& name) {
    if (name.empty() || name.back() == '/')
        return {};
    // Folder by folder from the start, so that a name lowered by the tools
    // still finds "My Mod/pak0.pak".
    std::string resolved = name.front() == '/' ? "/" : "";
    std::size_t begin = resolved.size();
    for (std::size_t slash; (slash = name.find('/', begin)) != std::string::npos;
         begin = slash + 1) {
        const std::string part = name.substr(begin, slash - begin);
        if (part.empty())
            continue;
        if (part == "." || part == "..") {
            resolved += part;
        } else {
            FileLookup step = ResolvePart(resolved, part, IsFolder);
            if (step.Path.empty())
                return step;
            resolved = std::move(step.Path);
        }
        resolved += '/';
    }
    return ResolvePart(resolved, name.substr(begin), u_IsExistingFile);
}

std::string u_ResolveFileName(const std::string& name) {
    return u_LookUpFile(name).Path;
}

}  // namespace common
