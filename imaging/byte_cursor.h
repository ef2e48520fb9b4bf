#pragma once
// A read position over a block of loaded bytes that can never pass its end:
// callers ask whether bytes are there before they take them, and the value
// readers take zeros for any byte beyond the end.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace imaging {

class ByteCursor {
  public:
    ByteCursor(std::span<const std::uint8_t> data, std::size_t position)
        : data_(data), position_(std::min(position, data.size())) {}

    std::span<const std::uint8_t> Data() const { return data_; }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return data_.size() - position_; }
    bool Has(std::uint64_t count) const { return count <= Remaining(); }

    // Moves past count bytes; false, without moving, when they are not there.
    bool Skip(std::uint64_t count) {
        if (!Has(count))
            return false;
        position_ += static_cast<std::size_t>(count);
        return true;
    }
    // Moves past count bytes or to the end, whichever comes first.
    void SkipUpTo(std::uint64_t count) {
        position_ += static_cast<std::size_t>(std::min<std::uint64_t>(count, Remaining()));
    }

    std::uint8_t ReadU8() {
        const std::uint8_t value = ByteAt(position_);
        SkipUpTo(1);
        return value;
    }
    std::uint16_t ReadU16() {
        const auto value =
            static_cast<std::uint16_t>(ByteAt(position_) | ByteAt(position_ + 1) << 8);
        SkipUpTo(2);
        return value;
    }

    // The four bytes from offset on, as they stand or 0 past the end: the
    // widest value an element conversion may look at.
    std::array<std::uint8_t, 4> FourBytesAt(std::size_t offset) const {
        return {ByteAt(offset), ByteAt(offset + 1), ByteAt(offset + 2), ByteAt(offset + 3)};
    }

  private:
    std::uint8_t ByteAt(std::size_t offset) const {
        return offset < data_.size() ? data_[offset] : std::uint8_t{0};
    }

    std::span<const std::uint8_t> data_;
    std::size_t position_;
};

}  // namespace imaging
