#pragma once
// A whole file brought into memory read-only, for a process that compares
// large parts of it without copying. Where it is a mapping of the file
// (POSIX), pages are read in as they are first touched and can be given
// back with Release(), so that the memory held stays small however large
// the file is.
//
// Where it is a mapping of the file (POSIX), a page that cannot be read
// (another process shrank the file, or the disk failed) would end the
// process. While a mapping exists, such a page reads as zeros instead and
// the loss is recorded; the caller checks LostPages() and gives up instead
// of writing. Where the file is read into memory (Windows, where a mapped
// file cannot be replaced while the mapping lives), a failed read is a
// failed Map and no page is ever lost.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "common/platform/file.h"

namespace platform {

class ReadOnlyMapping {
  public:
    // Brings in the first `length` bytes (at least 1) of the open `file`.
    // Null, with `error` set, when that fails. One may exist at a time.
    static std::unique_ptr<ReadOnlyMapping> Map(const File& file, std::uint64_t length,
                                                SystemError& error);

    // What the system needs to release the memory.
    struct Storage;
    // Only Map can make the key, so only Map creates mappings.
    class Key {
        friend class ReadOnlyMapping;
        Key() = default;
    };
    ReadOnlyMapping(Key, const std::uint8_t* base, std::size_t length,
                    std::unique_ptr<Storage> storage);
    ~ReadOnlyMapping();
    ReadOnlyMapping(const ReadOnlyMapping&) = delete;
    ReadOnlyMapping& operator=(const ReadOnlyMapping&) = delete;

    std::span<const std::uint8_t> Bytes() const { return {base_, length_}; }
    // Gives back the memory that holds what has been read so far, where the
    // pages can be read in again from the file when next touched (POSIX);
    // elsewhere it does nothing. What the bytes read as does not change.
    void Release() const;
    // True once a page could not be read; it reads as zeros since.
    bool LostPages() const;

  private:
    const std::uint8_t* base_;
    std::size_t length_;
    std::unique_ptr<Storage> storage_;
};

}  // namespace platform
