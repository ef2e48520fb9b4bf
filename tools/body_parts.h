#pragma once
// The body parts of a skin and the one size that every image of a part has:
// the damage templates are drawn at it and the sample skins are made at it.
// The parts are woundmap's own, in its order.

#include <array>
#include <string_view>

#include "woundmap/skin_names.h"

namespace tools {

struct BodyPart {
    std::string_view Prefix;
    int Width;
    int Height;
};

inline constexpr std::array<BodyPart, 3> kBodyParts = {{
    {woundmap::BODY_PART_PREFIXES[0], 256, 256},
    {woundmap::BODY_PART_PREFIXES[1], 512, 512},
    {woundmap::BODY_PART_PREFIXES[2], 512, 256},
}};

inline constexpr std::array<std::string_view, 3> kModels = {"bitch", "thug", "runt"};

}  // namespace tools
