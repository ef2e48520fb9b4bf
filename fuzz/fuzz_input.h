#pragma once
// Reads a fuzzer's input as a stream of small decisions. Past the end every
// read gives zeros, so any input, even an empty one, decodes to something.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fuzz {

class FuzzInput {
  public:
    explicit FuzzInput(std::span<const std::uint8_t> data) : data_(data) {}

    std::uint8_t Byte() { return at_ < data_.size() ? data_[at_++] : 0; }

    // A number from 0 to `limit` - 1 (limit at most 256); 0 when limit is 0.
    std::uint32_t Below(std::uint32_t limit) { return limit == 0 ? 0 : Byte() % limit; }

    // Exactly `count` bytes: what is left of the input, then zeros.
    std::vector<std::uint8_t> Bytes(std::size_t count) {
        std::vector<std::uint8_t> bytes(count, 0);
        for (std::size_t i = 0; i < count && at_ < data_.size(); ++i)
            bytes[i] = data_[at_++];
        return bytes;
    }

    bool Exhausted() const { return at_ >= data_.size(); }

  private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
};

}  // namespace fuzz
