/*
 * Measures text in terminal columns and masks control characters, both by walking over UTF-8
 * bytes. The lead byte alone sets a character's length; the code point is then put together and
 * looked up in a table of wide ranges. Masking works on bytes instead and turns a two-byte C1
 * control into a single '?'. Well-formed text thus keeps its column count when masked.
 */
#include "common/terminal_text.h"

#include <algorithm>

namespace common {
namespace {

bool IsC0OrDelete(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool IsEncodedC1(std::string_view text, std::size_t i) {
    if (static_cast<unsigned char>(text[i]) != 0xC2 || i + 1 >= text.size())
        return false;
    const auto next = static_cast<unsigned char>(text[i + 1]);
    return next >= 0x80 && next <= 0x9F;
}

// The code point of the character that starts the text; a broken sequence
// gives its first byte.
char32_t CodePointAt(std::string_view text, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (length == 1 || length > text.size())
        return lead;
    // The mask keeps the lead byte's payload bits, and each further byte adds six. E4 B8 AD has
    // length 3: E4 & 0x0F is 4, then 0x138, then 0x4E2D, which lies in a wide range. Continuation
    // bytes are not checked.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = code << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
    return code;
}

// East Asian Wide and Fullwidth characters, as terminals lay them out.
struct CodeRange {
    char32_t First;
    char32_t Last;
};
constexpr CodeRange WIDE_RANGES[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

}  // namespace

int u_CharacterColumns(std::string_view text) {
    if (text.empty())
        return 0;
    const char32_t code =
        CodePointAt(text, u_Utf8SequenceLength(static_cast<unsigned char>(text[0])));
    for (const CodeRange& range : WIDE_RANGES)
        if (code >= range.First && code <= range.Last)
            return 2;
    return 1;
}

int u_TextColumns(std::string_view text) {
    int columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        columns += u_CharacterColumns(text.substr(i));
        // The length is capped at what is left, so a character cut off at the end finishes the
        // loop exactly at the end of the text.
        i += std::min(u_Utf8SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    }
    return columns;
}

std::size_t u_Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    // F8 to FF start no character and count as single bytes.
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

std::string u_MaskControlChars(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // C2 also leads printable characters such as C2 A9, so it is masked only together with a
        // second byte from 80 to 9F.
        if (IsEncodedC1(text, i)) {
            shown += '?';
            ++i;  // both bytes of the encoded control
        } else if (IsC0OrDelete(static_cast<unsigned char>(text[i]))) {
            shown += '?';
        } else {
            shown += text[i];
        }
    }
    return shown;
}

}  // namespace common
