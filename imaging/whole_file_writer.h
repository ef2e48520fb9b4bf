#pragma once
// Writing a file in one go, so that the name holds either what it held
// before or the whole new file, whatever happens during the write (a full
// disk, an I/O error, the process killed at any instant).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/platform/system_error.h"

namespace imaging {

// Writes every byte to a new temporary file beside the name ("." + name +
// ".new-" + six characters, created by us alone, never through a link),
// gives it the permissions a new file gets, syncs it and renames it over the
// name: whatever had the name (a file, a link, nothing) is replaced, and
// what a link led to is never opened. Returns no failure once the file is in
// place; otherwise the system's failure, with *reason set to its text, after removing
// the temporary file. A killed run may leave its temporary file behind.
platform::SystemError WriteWholeFile(const std::string& name, std::span<const std::uint8_t> bytes,
                                     std::string* reason);

// WriteWholeFile of the bytes `encode` makes; memory running out while they
// are made is a failure of that kind, with nothing written.
platform::SystemError WriteEncodedFile(const std::string& name,
                                       const std::function<std::vector<std::uint8_t>()>& encode,
                                       std::string* reason);

}  // namespace imaging
