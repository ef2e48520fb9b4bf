#pragma once
// One open file, owned: it is closed when the object goes, and no handle ever
// outlives the routine that opened it. Files are raw bytes in both
// directions (no line-end or end-of-file translation), and positions and
// lengths are 64-bit. Every operation that can fail returns its failure, or
// no failure.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "common/platform/system_error.h"

namespace platform {

struct ReadResult {
    std::size_t Bytes = 0;  // bytes placed at the front of the destination
    SystemError Error{};    // why the read stopped early; none when it did not fail
};

// The identity of a file, the same for every name and handle that lead to it.
struct FileIdentity {
    std::uint64_t Volume = 0;
    std::uint64_t Index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What a write to a file changes: its length and the time of its last change
// (in the finest steps the system keeps).
struct FileVersion {
    std::uint64_t Length = 0;
    std::int64_t Modified = 0;
    bool operator==(const FileVersion&) const = default;
};

class File {
  public:
    // An ordinary file opened for reading. Opening never waits, even when
    // the name has meanwhile become a FIFO.
    static SystemError OpenForRead(const std::string& path, std::optional<File>& file);
    // A new file beside `target` whose name begins with "." + the target's
    // name + `tag` and that no other process has; created only by us, for
    // reading and writing, readable by its owner only, and hidden (on
    // Windows, marked so) until SetDefaultPermissions or CopyAttributesFrom
    // gives it the attributes of the file it is to replace. `path` is its
    // name.
    static SystemError CreateTemporaryBeside(const std::string& target, const std::string& tag,
                                             std::optional<File>& file, std::string& path);

    File(File&&) noexcept;
    File& operator=(File&&) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    // False for anything else: a device, a FIFO, a folder.
    bool IsOrdinary() const;
    std::uint64_t Length() const;
    FileIdentity Identity() const;
    FileVersion Version() const;
    // How many names the file has (hard links); 1 when that cannot be told.
    std::uint64_t NameCount() const;

    // Fills the front of `destination` with the file's bytes from `offset`
    // on, up to the end of the file; the rest is not touched.
    ReadResult ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) const;
    // Writes every byte at the current position.
    SystemError Write(std::span<const std::uint8_t> bytes);
    // Writes every piece, in order, at the current position, handing many
    // pieces to the system at a time where it can take them.
    SystemError WriteGathered(std::span<const std::span<const std::uint8_t>> pieces);
    // Appends `length` bytes of `source`, from `offset` on, at the current
    // position, without bringing them into this process where the system
    // can copy between files itself (else it reads and writes them through
    // a small buffer). `copied` counts the bytes appended; fewer than
    // `length` with no error means `source` ended first.
    SystemError CopyFrom(const File& source, std::uint64_t offset, std::uint64_t length,
                         std::uint64_t& copied);
    // Lets the disk start on a written range without waiting for it; a
    // failure shows at the next Sync.
    void StartWriteBack(std::uint64_t offset, std::uint64_t length);
    // Waits until every written byte is on the disk.
    SystemError Sync();
    // Takes the permission bits, owner and other attributes of the open
    // file `original` as far as the user may (hidden only if it was).
    SystemError CopyAttributesFrom(const File& original);
    // Gives the file the permissions a file created by name would get (on
    // POSIX: read and write for everyone, less the user's umask), for a
    // temporary file that is about to take an ordinary file's place.
    SystemError SetDefaultPermissions();
    // An exclusive lock that other cooperating processes see; fails at once
    // with IN_USE when another holds one.
    SystemError TryLock();
    // A lock that others may share but that keeps out the exclusive one,
    // for a reader that writes nothing; fails at once when another holds
    // the exclusive lock.
    SystemError TryLockShared();
    // Gets the file ready for another to take its name: where an open file
    // cannot be replaced (Windows) it is closed now, and its lock ends with
    // it; elsewhere it stays open, and locked, until it goes.
    void ReadyForReplace();
    // Closes now; no failure, or the failure of the close (some file systems report
    // a failed write only here). Later calls do nothing.
    SystemError Close();

    // The system's handle, for the few seam parts that need it (a mapping).
    struct Handle;
    const Handle& Native() const { return *handle_; }

  private:
    friend class Folder;  // opens and creates files in itself
    explicit File(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

}  // namespace platform
