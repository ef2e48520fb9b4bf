#pragma once
// A new file written beside its name but not yet under it. Its bytes are
// handed to the system at once and their write-back is started, so that
// making it durable and putting it in place later waits for little; until
// then the name keeps what it held.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/platform/file.h"
#include "common/platform/system_error.h"

namespace imaging {

class PendingFile {
  public:
    // Creates a temporary file beside `name` ("." + name + ".new-" + six
    // characters, made by us alone, never through a link), writes every
    // byte, gives it the permissions a new file gets and starts its
    // write-back. On a failure the temporary file is removed again.
    static platform::SystemError Begin(const std::string& name, std::span<const std::uint8_t> bytes,
                                       std::optional<PendingFile>& pending);

    // Waits until the bytes are on the disk.
    platform::SystemError Sync();
    // Syncs, closes and renames the file over its name, whatever had the
    // name (a file, a link, nothing); what a link led to is never opened.
    // The rename reaches the disk with the folder's next sync
    // (platform::SyncFolderOf). On a failure the temporary file is removed.
    platform::SystemError PutInPlace();

    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    // A file not put in place is removed.
    ~PendingFile();

  private:
    PendingFile(std::string name, std::string temporary, platform::File file)
        : name_(std::move(name)), temporary_(std::move(temporary)), file_(std::move(file)) {}

    // Closes and removes the file unless it was put in place.
    void Drop();

    std::string name_;
    std::string temporary_;  // empty once put in place or removed
    std::optional<platform::File> file_;
    bool synced_ = false;
};

}  // namespace imaging
