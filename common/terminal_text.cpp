#include "common/terminal_text.h"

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

}  // namespace

std::size_t u_Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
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
