/*
 * Stateless, byte-by-byte text helpers built on plain range tests instead of the locale-dependent
 * library calls. Changing case never alters a text's length, which the folded comparison relies
 * on.
 */
#include "common/ascii_text.h"

#include <cstdint>
#include <cstring>

namespace common {
namespace {

char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

char u_LowerAsciiChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string u_TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return "";
    // Some non-blank exists here, so this search succeeds: "  a b " gives first 2, last 4 and
    // keeps three characters, inner blank included.
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string u_LowerAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = u_LowerAsciiChar(c);
    return lowered;
}

std::string u_UpperAscii(std::string_view text) {
    std::string raised(text);
    for (char& c : raised)
        c = UpperChar(c);
    return raised;
}

bool u_IsAsciiCapitalOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool u_IsAscii(std::string_view text) {
    // Eight bytes at a time: the report lines of a large archive pass here.
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        // Copied because the text may start at an unaligned address; byte order is irrelevant, as
        // the mask is the same in every byte.
        std::memcpy(&word, text.data() + at, sizeof word);
        if ((word & HIGH_BITS) != 0)
            return false;
    }
    // The up to seven bytes left over; without the cast, a signed char could never reach 0x80.
    for (; at < text.size(); ++at)
        if (static_cast<unsigned char>(text[at]) >= 0x80)
            return false;
    return true;
}

bool u_EqualFolded(std::string_view a, std::string_view b) {
    // Also keeps b[i] in range below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (u_LowerAsciiChar(a[i]) != u_LowerAsciiChar(b[i]))
            return false;
    return true;
}

}  // namespace common
