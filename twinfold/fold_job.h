#pragma once
// What one run of twinfold is asked to do: the value of its one option. The
// program entry owns the one instance, the "-Source" handler fills it during
// the parse, and the front end hands its name to the fold.

#include <optional>
#include <string>

namespace twinfold {

struct FoldJob {
    // None until "-Source" is given; then a name ending in ".pak".
    std::optional<std::string> SourceName;
};

}  // namespace twinfold
