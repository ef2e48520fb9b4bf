#include "woundmap/resource_archive.h"

#include <filesystem>

#include "common/executable_path.h"
#include "common/files.h"
#include "common/platform/file_system.h"
#include "woundmap/install_layout.h"
#include "woundmap/skin_names.h"

namespace woundmap {
namespace {

// Names are UTF-8 everywhere in the tools; std::filesystem takes a plain
// string in the system's 8-bit code page instead, which would spell a name
// outside it twice over, so names pass through it as UTF-8 explicitly.
std::filesystem::path PathOf(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

// With the system's own separators, as its users write names.
std::string NameOf(std::filesystem::path path) {
    const std::u8string text = path.make_preferred().u8string();
    return std::string(text.begin(), text.end());
}

std::optional<ResourceArchive> Found(const std::string& name) {
    std::string path = common::u_ResolveFileName(name);
    if (path.empty())
        return std::nullopt;
    return ResourceArchive{name, std::move(path)};
}

// What to tell the user when there is no archive anywhere: the place that
// goes with how the program was installed (the data folder when it exists,
// else the program's own folder).
MissingArchive Missing(const std::string& program_path) {
    const std::vector<std::string> folders = s_InstalledArchiveFolders(program_path);
    if (folders.empty())
        return {};
    const bool installed = platform::StatusOf(folders[1]).Kind == platform::FileKind::FOLDER;
    return {installed ? folders[1] : folders[0], installed,
            NameOf(PathOf(program_path).filename())};
}

}  // namespace

std::vector<std::string> s_InstalledArchiveFolders(const std::string& program_path) {
    if (program_path.empty())
        return {};
    const std::filesystem::path program_folder = PathOf(program_path).parent_path();
    const std::filesystem::path data_folder =
        (program_folder / PathOf(std::string(DATA_FOLDER_FROM_PROGRAM))).lexically_normal();
    return {NameOf(program_folder), NameOf(data_folder)};
}

common::ErrorOr<ResourceArchive, MissingArchive> s_FindResourceArchive() {
    if (std::optional<ResourceArchive> here = Found(std::string(RESOURCE_ARCHIVE)))
        return std::move(*here);
    for (const std::string& folder : s_InstalledArchiveFolders(common::u_ExecutablePath()))
        if (std::optional<ResourceArchive> there =
                Found(NameOf(PathOf(folder) / PathOf(std::string(RESOURCE_ARCHIVE)))))
            return std::move(*there);
    return Missing(common::u_ExecutablePath());
}

}  // namespace woundmap
