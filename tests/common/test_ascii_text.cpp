#include <gtest/gtest.h>

#include <string>

#include "common/ascii_text.h"

namespace common {
namespace {

// Texts of every length around the eight-byte steps, with one byte above 127
// at every place in turn: found wherever it stands.
TEST(AsciiTextTest, AByteAbove127IsFoundAtAnyPlace) {
    for (std::size_t length = 0; length <= 25; ++length) {
        const std::string plain(length, 'a');
        EXPECT_TRUE(u_IsAscii(plain)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            for (const char high : {'\x80', '\xC3', '\xFF'}) {
                std::string text = plain;
                text[at] = high;
                EXPECT_FALSE(u_IsAscii(text)) << length << " " << at;
            }
        }
    }
    EXPECT_TRUE(u_IsAscii(std::string("\x7F\x01 ~\0", 5)));
}

}  // namespace
}  // namespace common
