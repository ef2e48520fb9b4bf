#pragma once
// Questions and changes about names in the file system. Names are UTF-8,
// relative to the current folder unless they say otherwise.

#include <optional>
#include <string>
#include <vector>

#include "common/platform/file.h"

namespace platform {

enum class FileKind { MISSING, ORDINARY, FOLDER, OTHER };

struct FileStatus {
    FileKind Kind = FileKind::MISSING;  // of what the name leads to, links followed
    bool System = false;                // marked as belonging to the system
    bool WriteProtected = false;        // marked read-only, or refused to us for writing
};

FileStatus StatusOf(const std::string& path);
// Removes the name (a file or a link, never a folder); false when it stays.
bool RemoveFile(const std::string& path);
// Puts `from` in the place of `to` in one step, replacing what was there,
// and sees that the change itself reaches the disk.
SystemError ReplaceFile(const std::string& from, const std::string& to);
// As ReplaceFile, but the rename is made durable only by a later
// SyncFolderOf, so that many renames into one folder share one sync.
SystemError RenameOver(const std::string& from, const std::string& to);
// Makes the renames into the folder that holds `path` durable; where the
// system has no such step (or it fails, which changes no name), nothing.
void SyncFolderOf(const std::string& path);
// The identity of the file the path leads to, links followed; nothing when
// it leads nowhere.
std::optional<FileIdentity> IdentityOf(const std::string& path);
// The full name of the file the path leads to, every link followed.
std::optional<std::string> ResolveLinks(const std::string& path, SystemError& error);
// The names in a folder ("" is the current one), without "." and "..";
// nothing when the folder cannot be read.
std::vector<std::string> ListFolder(const std::string& folder);
// How the folder `folder` ("" is the current one) spells its entry `name`.
// Where the file system ignores letter case, `name` finds the entry however
// it is spelled, and the stored spelling is the one to show; elsewhere, or
// when there is no such entry, `name` itself.
std::string StoredSpelling(const std::string& folder, const std::string& name);
// The current folder with "/" separators; empty when it cannot be had.
std::string CurrentFolder();
// The full name of the running program; empty when it cannot be had.
std::string ExecutablePath();

}  // namespace platform
