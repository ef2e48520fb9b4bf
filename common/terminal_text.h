#pragma once
// Text rules of the terminal backend: what may reach a real terminal, and how
// many columns a text takes there.

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// Bytes of the UTF-8 character that starts with this byte. A byte that
// cannot start a character (a stray continuation byte) counts as one
// character of its own, as terminals show it as one replacement glyph.
std::size_t u_Utf8SequenceLength(unsigned char lead);

// The columns a terminal gives the UTF-8 character that starts `text`: two
// for the wide and full-width characters of East Asian scripts, one for
// every other (a control character is shown as one '?').
int u_CharacterColumns(std::string_view text);

// The columns the text takes on a terminal: its characters' columns added.
int u_TextColumns(std::string_view text);

// The text with every control character shown as '?': the C0 controls
// 0x00-0x1F, DEL 0x7F, and the C1 controls U+0080-U+009F in their UTF-8 form
// (C2 80 to C2 9F), which some terminals also obey. File and member names
// come from outside and must not be able to move the cursor, recolour the
// screen or send the terminal other commands.
std::string u_MaskControlChars(std::string_view text);

}  // namespace common
