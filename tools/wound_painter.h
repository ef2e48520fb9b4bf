#pragma once
// Draws the damage template of one model, body part and level: wounds with
// bruised halos and drips, claw scratches and blood splatter on a transparent
// canvas, the coverage being the damage's alpha. Level 2 holds level 1's
// wounds grown larger plus further wounds, so it always covers more.

#include <string_view>

#include "tools/body_parts.h"
#include "tools/canvas.h"

namespace tools {

Canvas PaintDamage(std::string_view model, const BodyPart& part, int level);

}  // namespace tools
