#include "imaging/deflate.h"

#include <algorithm>
#include <array>
#include <limits>

#include "imaging/big_endian.h"
#include "imaging/checksums.h"

namespace imaging {
namespace {

constexpr std::size_t WINDOW = 32768;
constexpr std::size_t MIN_MATCH = 3;
constexpr std::size_t MAX_MATCH = 258;
constexpr int HASH_BITS = 15;
// How many earlier places with the same three bytes are tried: enough for
// images, whose repeats are near, while the time per byte stays bounded.
constexpr int MAX_CHAIN = 48;
constexpr std::size_t NO_POSITION = std::numeric_limits<std::size_t>::max();

constexpr unsigned END_OF_BLOCK = 256;
constexpr unsigned FIRST_LENGTH_CODE = 257;

// Lengths 3..258 and distances 1..32768 are a code plus extra bits: the
// code's smallest value and the number of extra bits (RFC 1951, 3.2.5).
constexpr std::array<std::uint16_t, 29> LENGTH_BASE = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> LENGTH_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> DISTANCE_BASE = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> DISTANCE_EXTRA = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                         4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Bits go out least significant first, as deflate packs them.
class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void Put(std::uint32_t value, int count) {
        pending_ |= static_cast<std::uint64_t>(value) << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(pending_));
            pending_ >>= 8;
            filled_ -= 8;
        }
    }
    // Huffman codes are defined most significant bit first.
    void PutCode(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Put(reversed, length);
    }
    void Finish() {
        if (filled_ > 0)
            out_.push_back(static_cast<std::uint8_t>(pending_));
        pending_ = 0;
        filled_ = 0;
    }

  private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t pending_ = 0;
    int filled_ = 0;
};

// The fixed literal/length code of a symbol (RFC 1951, 3.2.6).
void PutSymbol(BitWriter& bits, unsigned symbol) {
    if (symbol < 144)
        bits.PutCode(0x30 + symbol, 8);
    else if (symbol < 256)
        bits.PutCode(0x190 + (symbol - 144), 9);
    else if (symbol < 280)
        bits.PutCode(symbol - 256, 7);
    else
        bits.PutCode(0xC0 + (symbol - 280), 8);
}

// The last code whose base is at most `value`.
template <std::size_t N>
std::size_t CodeFor(const std::array<std::uint16_t, N>& base, std::size_t value) {
    const auto after = std::upper_bound(base.begin(), base.end(), value);
    return static_cast<std::size_t>(after - base.begin()) - 1;
}

void PutMatch(BitWriter& bits, std::size_t length, std::size_t distance) {
    const std::size_t l = CodeFor(LENGTH_BASE, length);
    PutSymbol(bits, FIRST_LENGTH_CODE + static_cast<unsigned>(l));
    bits.Put(static_cast<std::uint32_t>(length - LENGTH_BASE[l]), LENGTH_EXTRA[l]);
    const std::size_t d = CodeFor(DISTANCE_BASE, distance);
    bits.PutCode(static_cast<std::uint32_t>(d), 5);
    bits.Put(static_cast<std::uint32_t>(distance - DISTANCE_BASE[d]), DISTANCE_EXTRA[d]);
}

// Earlier places of each three-byte sequence, latest first, over the window.
class MatchFinder {
  public:
    explicit MatchFinder(std::span<const std::uint8_t> bytes)
        : bytes_(bytes), head_(std::size_t{1} << HASH_BITS, NO_POSITION), earlier_(WINDOW) {}

    void Insert(std::size_t at) {
        if (at + MIN_MATCH > bytes_.size())
            return;
        const std::size_t hash = HashAt(at);
        earlier_[at % WINDOW] = head_[hash];
        head_[hash] = at;
    }

    struct Match {
        std::size_t Length = 0;
        std::size_t Distance = 0;
    };

    // The longest repeat of the bytes at `at` that starts within the window;
    // of equal ones, the nearest. Call before Insert(at).
    Match Longest(std::size_t at) const {
        Match best;
        if (at + MIN_MATCH > bytes_.size())
            return best;
        const std::size_t limit = std::min(MAX_MATCH, bytes_.size() - at);
        std::size_t candidate = head_[HashAt(at)];
        for (int tries = 0; tries < MAX_CHAIN && candidate != NO_POSITION; ++tries) {
            if (at - candidate > WINDOW)
                break;
            const std::size_t length = CommonLength(candidate, at, limit);
            if (length > best.Length) {
                best = {length, at - candidate};
                if (length == limit)
                    break;
            }
            candidate = earlier_[candidate % WINDOW];
        }
        if (best.Length < MIN_MATCH)
            best = {};
        return best;
    }

  private:
    std::size_t HashAt(std::size_t at) const {
        const std::uint32_t three = static_cast<std::uint32_t>(bytes_[at]) << 16 |
                                    static_cast<std::uint32_t>(bytes_[at + 1]) << 8 |
                                    bytes_[at + 2];
        return (three * 2654435761u) >> (32 - HASH_BITS);
    }
    std::size_t CommonLength(std::size_t from, std::size_t at, std::size_t limit) const {
        std::size_t length = 0;
        while (length < limit && bytes_[from + length] == bytes_[at + length])
            ++length;
        return length;
    }

    std::span<const std::uint8_t> bytes_;
    std::vector<std::size_t> head_;
    // For a place, the previous place with the same hash; indexed modulo the
    // window, which is as far back as a reference may reach.
    std::vector<std::size_t> earlier_;
};

void PutFixedBlock(BitWriter& bits, std::span<const std::uint8_t> bytes) {
    bits.Put(1, 1);  // the last block
    bits.Put(1, 2);  // fixed Huffman codes
    MatchFinder finder(bytes);
    std::size_t at = 0;
    while (at < bytes.size()) {
        const MatchFinder::Match match = finder.Longest(at);
        if (match.Length == 0) {
            PutSymbol(bits, bytes[at]);
            finder.Insert(at++);
            continue;
        }
        PutMatch(bits, match.Length, match.Distance);
        for (const std::size_t end = at + match.Length; at < end; ++at)
            finder.Insert(at);
    }
    PutSymbol(bits, END_OF_BLOCK);
    bits.Finish();
}

}  // namespace

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes) {
    // Deflate with a 32 KiB window, no preset dictionary; the check bits
    // make the two bytes, read big-endian, a multiple of 31.
    std::vector<std::uint8_t> out = {0x78, 0x01};
    out.reserve(bytes.size() + bytes.size() / 8 + 64);
    BitWriter bits(out);
    PutFixedBlock(bits, bytes);
    AppendBigEndian32(out, Adler32(bytes));
    return out;
}

}  // namespace imaging
