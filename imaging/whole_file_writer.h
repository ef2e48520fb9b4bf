#pragma once
// Writing a file in one go, so that it either holds all of its bytes or is
// not left behind at all.

#include <cstdint>
#include <span>
#include <string>

namespace imaging {

// Creates (or truncates) the file, readable and writable as the system sets new files, and writes
// every byte. Returns 0 once the bytes are written and the file is closed;
// otherwise the system error, with *reason set to its text, after removing the
// partial file when it is an ordinary file.
int WriteWholeFile(const std::string& name, std::span<const std::uint8_t> bytes,
                   std::string* reason);

}  // namespace imaging
