#pragma once
// The archive being folded, held from the first look at it to the last: the
// name is resolved once, the folder it lies in and the file itself stay
// open, and the file is locked against other cooperating programs for the
// whole run, up to the moment the new archive takes its name
// (ReadyForReplace()).
// Before the new archive takes its place, StillAsRead() tells
// whether the name still leads to the very file that was read, unchanged.

#include <optional>
#include <string>

#include "common/platform/file.h"
#include "common/platform/folder.h"

namespace twinfold {

// What the archive is held for: a listing only reads it, and leaves others
// free to read it meanwhile; a fold is to replace it.
enum class ArchiveUse { LIST, FOLD };

class HeldArchive {
  public:
    enum class Problem {
        NONE,
        NOT_FOUND,
        NO_HANDLE,
        CANNOT_READ,  // found, but opening it failed; `error` says why
        IN_USE,       // another program holds the lock, or (on Windows) has it open
    };

    // Opens the archive `path`, a name that leads to it as it is spelt in
    // its folders (see common::u_ResolveFileName), and locks it: shared
    // for a listing, exclusively for a fold.
    static Problem Open(const std::string& path, ArchiveUse use,
                        std::optional<HeldArchive>& archive, platform::SystemError& error);

    const platform::File& File() const { return file_; }
    // The length and time of the file as it was opened.
    const platform::FileVersion& Version() const { return version_; }
    // The name it was opened by: the user's name, or its match in another case.
    const std::string& Path() const { return path_; }
    const platform::Folder& Folder() const { return folder_; }
    // The file's own name in Folder(), every link on the way resolved.
    const std::string& NameInFolder() const { return name_in_folder_; }

    // True when the resolved name and the name in the folder both still lead
    // to the file that was opened, and it has the length and time it had.
    bool StillAsRead() const;
    // Called just before the new archive takes the name, once StillAsRead()
    // has been checked: where no open file can be replaced (Windows) the
    // file is closed, and the lock ends, now; elsewhere both last until the
    // archive is gone, so that no other fold takes the lock while the new
    // archive is still under its temporary name.
    void ReadyForReplace() { file_.ReadyForReplace(); }

  private:
    HeldArchive(std::string path, platform::Folder folder, std::string name_in_folder,
                platform::File file);

    std::string path_;
    platform::Folder folder_;
    std::string name_in_folder_;
    platform::File file_;
    platform::FileIdentity identity_;
    platform::FileVersion version_;
};

}  // namespace twinfold
