#pragma once
// The generator's only source of randomness: a fixed-seed xorshift64 stream,
// so that every build draws exactly the same pictures.

#include <cstdint>
#include <string_view>

namespace tools {

class Xorshift64 {
  public:
    // A zero state would stay zero for ever, so it is replaced.
    explicit Xorshift64(std::uint64_t seed) : state_(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}

    std::uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }

    // Uniform in [0, 1), from the top 24 bits (exact in a float).
    float Unit() { return static_cast<float>(Next() >> 40) / 16777216.0f; }

    float Between(float low, float high) { return low + (high - low) * Unit(); }

    // Uniform integer in [low, high].
    int IntBetween(int low, int high) {
        const auto span = static_cast<std::uint64_t>(high - low + 1);
        return low + static_cast<int>(Next() % span);
    }

  private:
    std::uint64_t state_;
};

// FNV-1a: turns a text (a model name) into a seed.
constexpr std::uint64_t SeedFromText(std::string_view text) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

}  // namespace tools
