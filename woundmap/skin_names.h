#pragma once
// The names woundmap builds, by plain concatenation of the lower-cased skin
// suffix and model name: base images, damage templates and output images.

#include <array>
#include <string>
#include <string_view>

namespace woundmap {

// The resource archive beside the skin, in the current folder.
inline constexpr std::string_view RESOURCE_ARCHIVE = "woundmap.pak";

// Body parts in the order they are made.
inline constexpr std::array<std::string_view, 3> BODY_PART_PREFIXES = {"head_", "body_", "legs_"};

inline constexpr int FIRST_DAMAGE_LEVEL = 1;
inline constexpr int LAST_DAMAGE_LEVEL = 2;

// "head_" + "red" + ".tga"
std::string BaseImageName(std::string_view prefix, std::string_view suffix);
// "models/actors/" + "thug" + "/" + "head_" + "p" + "1" + ".tga"
std::string TemplateName(std::string_view model, std::string_view prefix, int level);
// "head_" + "red" + "p" + "1" + ".tga"
std::string OutputName(std::string_view prefix, std::string_view suffix, int level);
// "red" + "_preview.png": the picture of a skin and its damage.
std::string PreviewName(std::string_view suffix);

}  // namespace woundmap
