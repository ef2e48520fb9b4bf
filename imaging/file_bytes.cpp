/*
 * Moves the block between owners and resizes it, allocating only when the request exceeds the
 * capacity.
 */
#include "imaging/file_bytes.h"

#include <new>
#include <utility>

namespace imaging {

FileBytes::FileBytes(FileBytes&& other) noexcept
    : block_(std::move(other.block_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
    block_ = std::move(other.block_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
}

bool FileBytes::Resize(std::size_t size) {
    if (size > capacity_) {
        try {
            // The old block is freed only once the new one exists, so failure changes nothing; old
            // contents are not carried over.
            block_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        capacity_ = size;
    }
    // Shrinking keeps the block and its capacity.
    size_ = size;
    return true;
}

void FileBytes::Release() {
    block_.reset();
    size_ = 0;
    capacity_ = 0;
}

}  // namespace imaging
