/*
 * Joins the given parts into file names exactly as they come: nothing here lowers case or checks
 * characters, so callers pass parts already lowered.
 */
#include "woundmap/skin_names.h"

namespace woundmap {
namespace {

constexpr std::string_view kImageExtension = ".tga";
constexpr std::string_view kPreviewEnding = "_preview.png";

// A level is one decimal digit.
char LevelDigit(int level) {
    // Level 2 gives '2', but 10 would give ':', so levels must stay within 0 to 9.
    return static_cast<char>('0' + level);
}

}  // namespace

std::string BaseImageName(std::string_view prefix, std::string_view suffix) {
    std::string name(prefix);
    name += suffix;
    name += kImageExtension;
    return name;
}

std::string TemplateName(std::string_view model, std::string_view prefix, int level) {
    std::string name = "models/actors/";
    name += model;
    name += '/';
    name += prefix;
    name += 'p';
    name += LevelDigit(level);
    name += kImageExtension;
    return name;
}

std::string OutputName(std::string_view prefix, std::string_view suffix, int level) {
    std::string name(prefix);
    name += suffix;
    // Suffix "red" at level 1 ends as "redp1", itself shaped like a skin's suffix, which is why
    // SkinSuffixesOf passes such names over.
    name += 'p';
    name += LevelDigit(level);
    name += kImageExtension;
    return name;
}

std::string PreviewName(std::string_view suffix) {
    std::string name(suffix);
    name += kPreviewEnding;
    return name;
}

}  // namespace woundmap
