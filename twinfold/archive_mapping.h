#pragma once
// The archive file mapped into memory read-only, every page read in at once
// with one sequential pass of the kernel. The fold compares members and the
// writer hands them to the new file straight from these pages, so no member
// is ever copied in user space.
//
// A page of a mapping that cannot be read (another process shrank the file,
// or the disk failed) would end the process with SIGBUS. While a mapping
// exists, such a page is replaced by a page of zeros and the loss is
// recorded; the caller checks LostPages() and gives up instead of writing.

#include <cstdint>
#include <memory>
#include <span>

namespace twinfold {

class ArchiveMapping {
  public:
    // Maps the first `length` bytes (at least 1) of the open file `fd`.
    // Null, with `error` set to the errno, when that fails. One mapping may
    // exist at a time.
    static std::unique_ptr<ArchiveMapping> Map(int fd, std::uint64_t length, int& error);

    // Only Map can make the key, so only Map creates mappings.
    class Key {
        friend class ArchiveMapping;
        Key() = default;
    };
    ArchiveMapping(Key, const std::uint8_t* base, std::size_t length)
        : base_(base), length_(length) {}
    ~ArchiveMapping();
    ArchiveMapping(const ArchiveMapping&) = delete;
    ArchiveMapping& operator=(const ArchiveMapping&) = delete;

    std::span<const std::uint8_t> Bytes() const { return {base_, length_}; }
    // True once a page could not be read; it reads as zeros since.
    bool LostPages() const;

  private:
    const std::uint8_t* base_;
    std::size_t length_;
};

}  // namespace twinfold
