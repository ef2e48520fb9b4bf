#pragma once
// Turns the bytes a terminal sends for one key press into the key texts of
// the console: a character key is its one byte; a cursor or function key is
// KEY_EXTENDED followed by the PC keyboard scan code below, so the tools see
// the same keys on a terminal as on the PC console they were made for.
//
//   key        scan code  sequences recognised
//   ---------  ---------  ----------------------------------------------------
//   Up         0x48       ESC [ A     ESC O A
//   Down       0x50       ESC [ B     ESC O B
//   Right      0x4D       ESC [ C     ESC O C
//   Left       0x4B       ESC [ D     ESC O D
//   Home       0x47       ESC [ H     ESC O H     ESC [ 1 ~   ESC [ 7 ~
//   End        0x4F       ESC [ F     ESC O F     ESC [ 4 ~   ESC [ 8 ~
//   Page Up    0x49       ESC [ 5 ~
//   Page Down  0x51       ESC [ 6 ~
//   Insert     0x52       ESC [ 2 ~
//   Delete     0x53       ESC [ 3 ~
//   F1-F4      0x3B-0x3E  ESC O P..S  ESC [ P..S  ESC [ 11..14 ~  ESC [ [ A..D
//   F5         0x3F       ESC [ 15 ~  ESC [ [ E
//   F6-F10     0x40-0x44  ESC [ 17..21 ~
//   F11        0x85       ESC [ 23 ~
//   F12        0x86       ESC [ 24 ~
//
// Modifier parameters (ESC [ 1 ; 5 A for Ctrl+Up, ESC [ 15 ; 2 ~ for
// Shift+F5) are ignored: the key is the unmodified one. Any other complete
// escape sequence is the key KEY_EXTENDED + 0, which names no key, so that a
// press nobody maps still counts as one key and never as the characters of
// its sequence. ESC followed by a byte that starts no sequence is the lone
// key ESC ("\x1b"); the byte after it is a key of its own. An ESC with
// nothing after it is the key ESC once the caller knows no more bytes are
// coming (the terminal console waits TerminalConsole::ESCAPE_DELAY for them).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// PC keyboard scan codes of the keys that type no character.
inline constexpr char SCAN_UNKNOWN = 0x00;
inline constexpr char SCAN_F1 = 0x3B;
inline constexpr char SCAN_F10 = 0x44;
inline constexpr char SCAN_HOME = 0x47;
inline constexpr char SCAN_UP = 0x48;
inline constexpr char SCAN_PAGE_UP = 0x49;
inline constexpr char SCAN_LEFT = 0x4B;
inline constexpr char SCAN_RIGHT = 0x4D;
inline constexpr char SCAN_END = 0x4F;
inline constexpr char SCAN_DOWN = 0x50;
inline constexpr char SCAN_PAGE_DOWN = 0x51;
inline constexpr char SCAN_INSERT = 0x52;
inline constexpr char SCAN_DELETE = 0x53;
inline constexpr char SCAN_F11 = static_cast<char>(0x85);
inline constexpr char SCAN_F12 = static_cast<char>(0x86);

inline constexpr char KEY_ESCAPE = 0x1B;

// A sequence longer than this without its final byte is taken as garbage,
// so a stream of noise cannot make the input buffer grow without end.
inline constexpr std::size_t MAX_KEY_SEQUENCE = 16;

struct DecodedKey {
    std::string Key;         // one character, or KEY_EXTENDED + scan code
    std::size_t Length = 0;  // bytes of the input the key took
};

// Decodes the first key of bytes read from a terminal. Returns nothing when
// the bytes are empty, or when they are only the start of an escape sequence
// and more_may_follow says the rest can still arrive. With more_may_follow
// false, a lone ESC is the key ESC and an unfinished sequence is
// KEY_EXTENDED + 0 taking all the bytes it has.
std::optional<DecodedKey> u_DecodeKey(std::string_view bytes, bool more_may_follow);

}  // namespace common
