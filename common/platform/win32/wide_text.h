#pragma once
// The tools keep every text as UTF-8; Windows takes names and console text
// as UTF-16. These convert at the seam, and make names the system accepts
// whatever their length.

#include <string>
#include <string_view>

namespace platform {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The name as the wide file calls take it: "/" turned into "\", and a name
// too long for the classic 260-character limit (measured joined with the
// current folder) made absolute with the "\\?\" prefix, which lifts the
// limit.
std::wstring SystemPath(const std::string& path);

// The absolute form of a name, no links followed; empty when the system
// cannot make one.
std::wstring AbsoluteName(const std::wstring& path);

// The folder part of a name, up to and with its last separator ("/" or
// "\"); empty for a name in the current folder.
std::string FolderOf(const std::string& path);

}  // namespace platform
