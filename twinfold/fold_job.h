#pragma once
// What one run of twinfold is asked to do: the values of its options. The
// program entry owns the one instance, the option handlers fill it during
// the parse, and the front end hands it to the fold.

#include <optional>
#include <string>

namespace twinfold {

struct FoldJob {
    // None until "-Source" is given; then a name ending in ".pak".
    std::optional<std::string> SourceName;
    // The same name in the letters it was typed in: the archive looked for.
    // SourceName is this name lowered.
    std::optional<std::string> SourceAsTyped;
    // "-List" sets it: the archive is read and compared, and nothing written.
    int ListOnly = 0;
    // "-Quiet" sets it: no line per member, only problems and the summary.
    int Quiet = 0;
};

}  // namespace twinfold
