#include "twinfold/held_archive.h"

#include "common/platform/file_system.h"
#include "common/platform/system_error.h"

namespace twinfold {
namespace {

using Problem = HeldArchive::Problem;

Problem OpenFailure(platform::SystemError error) {
    if (error == platform::ErrorKind::NO_HANDLE)
        return Problem::NO_HANDLE;
    // Another program has the file open in a way that keeps us out.
    if (error == platform::ErrorKind::IN_USE)
        return Problem::IN_USE;
    return Problem::CANNOT_READ;
}

}  // namespace

HeldArchive::HeldArchive(std::string path, platform::Folder folder, std::string name_in_folder,
                         platform::File file)
    : path_(std::move(path)),
      folder_(std::move(folder)),
      name_in_folder_(std::move(name_in_folder)),
      file_(std::move(file)),
      identity_(file_.Identity()),
      version_(file_.Version()) {}

Problem HeldArchive::Open(const std::string& path, ArchiveUse use,
                          std::optional<HeldArchive>& archive, platform::SystemError& error) {
    error = {};
    // Every link resolved now, once: from here on the folder and the name in
    // it are used, whatever the links come to point at.
    const std::optional<std::string> real = platform::ResolveLinks(path, error);
    if (!real)
        return OpenFailure(error);
    const std::size_t slash = real->find_last_of('/');
    std::optional<platform::Folder> folder;
    if ((error = platform::Folder::Open(real->substr(0, slash + 1), folder)))
        return OpenFailure(error);
    const std::string name_in_folder = real->substr(slash + 1);
    std::optional<platform::File> file;
    error = use == ArchiveUse::LIST ? folder->OpenForRead(name_in_folder, file)
                                    : folder->OpenToReplace(name_in_folder, file);
    if (error)
        return OpenFailure(error);
    if (!file->IsOrdinary())
        return Problem::NOT_FOUND;
    if ((error = use == ArchiveUse::LIST ? file->TryLockShared() : file->TryLock())) {
        if (error == platform::ErrorKind::IN_USE)
            return Problem::IN_USE;
        // A file system without locks: StillAsRead() still guards the rename.
        error = {};
    }
    archive.emplace(HeldArchive(path, std::move(*folder), name_in_folder, std::move(*file)));
    return Problem::NONE;
}

bool HeldArchive::StillAsRead() const {
    return file_.Version() == version_ && folder_.IdentityOf(name_in_folder_) == identity_ &&
           platform::IdentityOf(path_) == identity_;
}

}  // namespace twinfold
