#include "common/key_decoder.h"

#include <algorithm>

#include "common/console.h"

namespace common {
namespace {

// Byte classes of ECMA-48 control sequences.
bool IsParameterByte(char c) {
    return c >= 0x30 && c <= 0x3F;
}
bool IsIntermediateByte(char c) {
    return c >= 0x20 && c <= 0x2F;
}
bool IsFinalByte(char c) {
    return c >= 0x40 && c <= 0x7E;
}

DecodedKey Extended(char scan, std::size_t length) {
    return DecodedKey{std::string{KEY_EXTENDED, scan}, length};
}

// Keys named by the final letter of ESC [ x or ESC O x.
char ScanForLetter(char final_byte) {
    switch (final_byte) {
        case 'A':
            return SCAN_UP;
        case 'B':
            return SCAN_DOWN;
        case 'C':
            return SCAN_RIGHT;
        case 'D':
            return SCAN_LEFT;
        case 'H':
            return SCAN_HOME;
        case 'F':
            return SCAN_END;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return static_cast<char>(SCAN_F1 + (final_byte - 'P'));
        default:
            return SCAN_UNKNOWN;
    }
}

// Keys named by the number of ESC [ n ~ (VT220 style, as xterm sends them).
char ScanForNumber(int number) {
    if (number >= 11 && number <= 15)
        return static_cast<char>(SCAN_F1 + (number - 11));
    if (number >= 17 && number <= 21)
        return static_cast<char>(SCAN_F1 + 5 + (number - 17));
    switch (number) {
        case 1:
        case 7:
            return SCAN_HOME;
        case 2:
            return SCAN_INSERT;
        case 3:
            return SCAN_DELETE;
        case 4:
        case 8:
            return SCAN_END;
        case 5:
            return SCAN_PAGE_UP;
        case 6:
            return SCAN_PAGE_DOWN;
        case 23:
            return SCAN_F11;
        case 24:
            return SCAN_F12;
        default:
            return SCAN_UNKNOWN;
    }
}

// The number before the first ';' (modifiers follow it); 0 when absent.
int FirstParameter(std::string_view parameters) {
    int number = 0;
    for (char c : parameters) {
        if (c < '0' || c > '9')
            break;
        number = std::min(number * 10 + (c - '0'), 10000);
    }
    return number;
}

std::optional<DecodedKey> Unfinished(std::string_view bytes, bool more_may_follow) {
    if (more_may_follow)
        return std::nullopt;
    return Extended(SCAN_UNKNOWN, bytes.size());
}

// Position after the parameter and intermediate bytes that start at index.
std::size_t SkipSequenceBody(std::string_view bytes, std::size_t index) {
    while (index < bytes.size() && index < MAX_KEY_SEQUENCE && IsParameterByte(bytes[index]))
        ++index;
    while (index < bytes.size() && index < MAX_KEY_SEQUENCE && IsIntermediateByte(bytes[index]))
        ++index;
    return index;
}

// ESC [ [ A..E: the Linux virtual console's F1 to F5.
std::optional<DecodedKey> DecodeLinuxFunctionKey(std::string_view bytes, bool more_may_follow) {
    if (bytes.size() < 4)
        return Unfinished(bytes, more_may_follow);
    const char letter = bytes[3];
    if (!IsFinalByte(letter))
        return Extended(SCAN_UNKNOWN, 3);
    const bool known = letter >= 'A' && letter <= 'E';
    return Extended(known ? static_cast<char>(SCAN_F1 + (letter - 'A')) : SCAN_UNKNOWN, 4);
}

// ESC [ parameters intermediates final, or ESC O parameters final.
std::optional<DecodedKey> DecodeSequence(std::string_view bytes, bool more_may_follow) {
    const bool control_sequence = bytes[1] == '[';
    if (control_sequence && bytes.size() > 2 && bytes[2] == '[')
        return DecodeLinuxFunctionKey(bytes, more_may_follow);

    const std::size_t end = SkipSequenceBody(bytes, 2);
    if (end >= MAX_KEY_SEQUENCE)
        return Extended(SCAN_UNKNOWN, end);
    if (end == bytes.size())
        return Unfinished(bytes, more_may_follow);
    const char final_byte = bytes[end];
    // A byte that cannot end a sequence cuts it short and starts the next key.
    if (!IsFinalByte(final_byte))
        return Extended(SCAN_UNKNOWN, end);

    char scan = ScanForLetter(final_byte);
    if (control_sequence && final_byte == '~')
        scan = ScanForNumber(FirstParameter(bytes.substr(2, end - 2)));
    return Extended(scan, end + 1);
}

}  // namespace

std::optional<DecodedKey> u_DecodeKey(std::string_view bytes, bool more_may_follow) {
    if (bytes.empty())
        return std::nullopt;
    if (bytes[0] != KEY_ESCAPE)
        return DecodedKey{std::string(1, bytes[0]), 1};
    if (bytes.size() == 1) {
        if (more_may_follow)
            return std::nullopt;
        return DecodedKey{std::string(1, KEY_ESCAPE), 1};
    }
    if (bytes[1] == '[' || bytes[1] == 'O')
        return DecodeSequence(bytes, more_may_follow);
    return DecodedKey{std::string(1, KEY_ESCAPE), 1};
}

}  // namespace common
