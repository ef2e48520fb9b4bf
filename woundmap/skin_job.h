#pragma once
// What one run of woundmap is asked to do: the values its options give. The
// main routine owns the one instance, the option handlers fill it during the
// parse, and the generation reads it.

#include <optional>
#include <string>

namespace woundmap {

struct SkinJob {
    // None until "-Suffix" gives a value that is not all blanks; under "-All"
    // each skin's suffix in turn.
    std::optional<std::string> SkinSuffix;
    // "-Suffix" was given, even with a value of blanks.
    bool SuffixGiven = false;
    // None until "-Model" gives a value that is not all blanks.
    std::optional<std::string> ModelName;
    // "-Replace" ORs in REPLACE_ALWAYS; so does the answer Always later on,
    // which then holds for every later file of the run, the outputs, the
    // pictures and the skins after it.
    int ReplaceFlags = 0;
    // "-Fit" sets it: templates of another size are scaled to the base's.
    int FitTemplates = 0;
    // "-Preview" sets it: after a skin's outputs, a picture of the skin.
    int PreviewSheet = 0;
    // "-All" sets it: every skin of the current folder in turn.
    int AllSkins = 0;
    // "-Quiet" sets it: no line for each file written, only problems and
    // questions.
    int Quiet = 0;
};

}  // namespace woundmap
