#pragma once

namespace common {

// Bit of a replace-flags word: replace existing output files without asking.
inline constexpr int REPLACE_ALWAYS = 4096;

}  // namespace common
