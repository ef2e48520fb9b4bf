#include "woundmap/resource_archive.h"

#include <filesystem>
#include <optional>

#include "common/executable_path.h"
#include "common/files.h"
#include "woundmap/install_layout.h"
#include "woundmap/skin_names.h"

namespace woundmap {

std::vector<std::string> s_InstalledArchiveFolders(const std::string& program_path) {
    if (program_path.empty())
        return {};
    const std::filesystem::path program_folder = std::filesystem::path(program_path).parent_path();
    const std::filesystem::path data_folder =
        (program_folder / DATA_FOLDER_FROM_PROGRAM).lexically_normal();
    return {program_folder.generic_string(), data_folder.generic_string()};
}

namespace {

std::optional<ResourceArchive> Found(const std::string& name) {
    std::string path = common::u_ResolveFileName(name);
    if (path.empty())
        return std::nullopt;
    return ResourceArchive{name, std::move(path)};
}

}  // namespace

common::ErrorOr<ResourceArchive, NoResourceArchive> s_FindResourceArchive() {
    if (std::optional<ResourceArchive> here = Found(std::string(RESOURCE_ARCHIVE)))
        return std::move(*here);
    const std::vector<std::string> folders = s_InstalledArchiveFolders(common::u_ExecutablePath());
    for (const std::string& folder : folders)
        if (std::optional<ResourceArchive> there =
                Found((std::filesystem::path(folder) / RESOURCE_ARCHIVE).generic_string()))
            return std::move(*there);
    return NoResourceArchive{folders};
}

}  // namespace woundmap
