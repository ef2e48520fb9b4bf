#pragma once
// Draws an opaque sample skin for a body part: mottled skin tones with a fine
// grain, and freckles on the head.

#include "tools/body_parts.h"
#include "tools/canvas.h"

namespace tools {

Canvas PaintSampleSkin(const BodyPart& part);

}  // namespace tools
