#pragma once
// An open folder, owned, in which names are looked up and changed. A run that
// works through one keeps working in the folder it first found, even when a
// name on the way to it (a parent folder, a link) is changed meanwhile; and
// a check made on a name in it and the change made after it concern the same
// folder.

#include <memory>
#include <optional>
#include <string>

#include "common/platform/file.h"

namespace platform {

class Folder {
  public:
    // Opens the folder `path` ("" is the current one).
    static SystemError Open(const std::string& path, std::optional<Folder>& folder);

    Folder(Folder&&) noexcept;
    Folder& operator=(Folder&&) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    // Opens the file `name` of this folder for reading, as File::OpenForRead
    // does; a link in its place is refused, never followed. Reading it
    // leaves its access time where the system allows that (on Linux, for
    // the file's owner).
    SystemError OpenForRead(const std::string& name, std::optional<File>& file) const;
    // Opens it for reading as OpenForRead does, for a file that is to be
    // replaced: where the system replaces no file that another program has
    // open (Windows), such a file is refused at once with IN_USE, before any
    // work is done, and other programs are kept from opening it meanwhile.
    SystemError OpenToReplace(const std::string& name, std::optional<File>& file) const;
    // A new file in this folder whose name begins with "." + `target` + `tag`
    // and that no other process has; created only by us, for writing,
    // readable by its owner only, hidden as File::CreateTemporaryBeside's.
    // `name` is its name in this folder.
    SystemError CreateTemporary(const std::string& target, const std::string& tag,
                                std::optional<File>& file, std::string& name) const;
    // What the name `name` of this folder is now, the name itself not
    // followed should it be a link; nothing when there is no such name.
    std::optional<FileIdentity> IdentityOf(const std::string& name) const;
    // Puts the file `from` in the place of `to`, both names of this folder,
    // in one step, replacing what was there, and sees that the change itself
    // reaches the disk.
    SystemError Replace(const std::string& from, const std::string& to) const;
    // Removes every ordinary file of this folder whose name CreateTemporary
    // could have given for `target` and `tag` (a killed run's leftovers);
    // how many were removed.
    int RemoveTemporaries(const std::string& target, const std::string& tag) const;
    // Removes the name `name` of this folder (never a folder); false when it
    // stays.
    bool Remove(const std::string& name) const;

    struct Handle;

  private:
    explicit Folder(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

}  // namespace platform
