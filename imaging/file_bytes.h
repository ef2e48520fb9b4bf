#pragma once
// The bytes of a file about to be written, in a block that is kept when the
// next file of the same size or smaller is made in it: no fresh pages, no
// zero fill of bytes that are written anyway.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace imaging {

class FileBytes {
  public:
    FileBytes() = default;
    // A block moved away leaves an empty file behind.
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() = default;

    // Makes the file `size` bytes long, their values unset; false, leaving
    // it as it was, when a larger block cannot be had.
    bool Resize(std::size_t size);
    // Gives the block back; the file is then empty.
    void Release();

    std::size_t Size() const { return size_; }
    std::size_t Capacity() const { return capacity_; }
    std::span<std::uint8_t> Bytes() { return {block_.get(), size_}; }
    std::span<const std::uint8_t> Bytes() const { return {block_.get(), size_}; }

  private:
    std::unique_ptr<std::uint8_t[]> block_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace imaging
