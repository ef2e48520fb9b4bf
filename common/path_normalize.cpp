/*
 * Rewrites a path in place: it is split at either separator, "." and ".." are folded during the
 * split, and the remaining segments are joined with "/". The flags act only on the joined text,
 * first the trailing slash, then the current directory as prefix.
 */
#include "common/path_normalize.h"

#include <vector>

#include "common/ascii_text.h"
#include "common/platform/file_system.h"

namespace common {
namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The current directory with "/" separators; empty when it cannot be had.
std::string CurrentDirectory() {
    std::string buffer = platform::CurrentFolder();
    for (char& c : buffer)
        if (c == '\\')
            c = '/';
    return buffer;
}

// Splits at separators, folding "." and ".." as it goes. Segments emptied by
// a fold stay behind as empty entries; joining skips them.
std::vector<std::string> FoldSegments(const std::string& path) {
    std::vector<std::string> segments(1);
    std::size_t current = 0;
    for (char c : path) {
        if (!IsSeparator(c)) {
            segments[current] += c;
            continue;
        }
        std::string& segment = segments[current];
        segment = u_TrimBlanks(segment);
        if (segment == ".") {
            segment.clear();
        } else if (segment == ".." && current > 0 && segments[current - 1] != "..") {
            // The slot before is emptied and becomes current again, so the next name lands there:
            // "a/b/../c/" leaves "a", "c" and an empty entry. A ".." at the front, or after a kept
            // "..", stays.
            segment.clear();
            segments[--current].clear();
        } else {
            if (++current == segments.size())
                segments.emplace_back();
        }
    }
    return segments;
}

}  // namespace

void u_NormalizePath(std::string& path, int flags) {
    if (u_TrimBlanks(path).empty()) {
        path.clear();
        return;
    }
    const std::string current_directory = CurrentDirectory();
    std::string work = path;
    // FoldSegments trims and folds a segment only on meeting its separator, so the last one needs
    // one too.
    if (!IsSeparator(work.back()))
        work += '/';

    std::string joined;
    for (const std::string& segment : FoldSegments(work)) {
        if (segment.empty() || segment == ".")
            continue;
        joined += segment;
        joined += '/';
    }
    // Folding can leave nothing, as "a/.." does, and pop_back on an empty string is undefined.
    if ((flags & PATH_NO_TRAILING_SLASH) != 0 && !joined.empty())
        joined.pop_back();
    joined = u_TrimBlanks(joined);

    if ((flags & PATH_MAKE_ABSOLUTE) != 0 && (joined.size() < 2 || joined[1] != ':')) {
        std::string absolute = current_directory;
        absolute += '/';
        absolute += joined;
        joined = std::move(absolute);
    }
    path = std::move(joined);
}

}  // namespace common
