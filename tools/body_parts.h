#pragma once
// The body parts of a skin and the one size that every image of a part has:
// the damage templates are drawn at it and the sample skins are made at it.

#include <array>
#include <string_view>

namespace tools {

struct BodyPart {
    std::string_view prefix;
    int width;
    int height;
};

inline constexpr std::array<BodyPart, 3> kBodyParts = {{
    {"head_", 256, 256},
    {"body_", 512, 512},
    {"legs_", 512, 256},
}};

inline constexpr std::array<std::string_view, 3> kModels = {"bitch", "thug", "runt"};

inline constexpr int kDamageLevels = 2;

}  // namespace tools
