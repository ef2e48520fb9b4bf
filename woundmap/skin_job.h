#pragma once
// What one run of woundmap is asked to do: the values its options give. The
// main routine owns the one instance, the option handlers fill it during the
// parse, and the generation reads it.

#include <optional>
#include <string>

namespace woundmap {

struct SkinJob {
    // None until "-Suffix" gives a value that is not all blanks.
    std::optional<std::string> SkinSuffix;
    // None until "-Model" gives a value that is not all blanks.
    std::optional<std::string> ModelName;
    // "-Replace" ORs in REPLACE_ALWAYS; so does the answer Always later on.
    int ReplaceFlags = 0;
    // "-Fit" sets it: templates of another size are scaled to the base's.
    int FitTemplates = 0;
};

}  // namespace woundmap
