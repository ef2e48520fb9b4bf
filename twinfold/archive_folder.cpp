/*
 * Picks the folder name for a message by resolving both the archive and its typed folder, and
 * keeps the typed form if the two agree.
 */
#include "twinfold/archive_folder.h"

#include <optional>

#include "common/platform/file_system.h"

namespace twinfold {
namespace {

// Everything before the last "/": "" for a bare name, "/" for the root.
std::string FolderPart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return "";
    return path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

std::string p_ArchiveFolderName(const std::string& path) {
    platform::SystemError error;
    const std::optional<std::string> real = platform::ResolveLinks(path, error);
    const std::string typed = FolderPart(path);
    const std::string shown_typed = typed.empty() ? "." : typed;
    if (!real)
        return shown_typed;
    const std::string real_folder = FolderPart(*real);
    const std::optional<std::string> typed_real = platform::ResolveLinks(shown_typed, error);
    // If "a/x.pak" links to "/data/x.pak", "a" resolves elsewhere and "/data" is returned; so it
    // is when the typed folder cannot be resolved.
    return typed_real == real_folder ? shown_typed : real_folder;
}

}  // namespace twinfold
