#include "tools/wound_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/coverage.h"
#include "tools/value_noise.h"
#include "tools/xorshift.h"

namespace tools {
namespace {

constexpr float kPi = 3.14159265f;
constexpr Rgb kScab{0.20f, 0.05f, 0.03f};
constexpr Rgb kBlood{0.50f, 0.04f, 0.03f};
constexpr Rgb kBruise{0.33f, 0.12f, 0.12f};
constexpr Rgb kScratch{0.42f, 0.04f, 0.04f};

// Level 2 grows every wound of level 1 by this much.
constexpr float kLevel2Growth = 1.35f;

struct Wound {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    // The outline wobbles with three sine lobes so that no wound is a circle.
    std::array<float, 3> lobe_size{};
    std::array<float, 3> lobe_phase{};
    float drip_length = 0.0f;  // 0: no drip
    std::uint32_t texture_seed = 0;
};

struct Scratch {
    float x0, y0, x1, y1, width;
};

struct Droplet {
    float x, y, radius;
};

struct DamagePlan {
    std::vector<Wound> wounds;
    std::vector<Scratch> scratches;
    std::vector<Droplet> droplets;
};

float ShortSide(const BodyPart& part) {
    return static_cast<float>(std::min(part.width, part.height));
}

Wound DrawWound(Xorshift64& rng, const BodyPart& part) {
    Wound wound;
    wound.radius = rng.Between(0.035f, 0.08f) * ShortSide(part);
    const float margin = wound.radius * 1.5f;
    wound.x = rng.Between(margin, static_cast<float>(part.width) - margin);
    wound.y = rng.Between(margin, static_cast<float>(part.height) - margin);
    for (std::size_t i = 0; i < wound.lobe_size.size(); ++i) {
        wound.lobe_size[i] = rng.Between(0.04f, 0.14f);
        wound.lobe_phase[i] = rng.Between(0.0f, 2.0f * kPi);
    }
    const bool drips = rng.Unit() < 0.5f;
    const float drip = rng.Between(1.0f, 2.5f) * wound.radius;
    wound.drip_length = drips ? drip : 0.0f;
    wound.texture_seed = static_cast<std::uint32_t>(rng.Next());
    return wound;
}

// Three parallel claw marks.
void DrawClawMarks(Xorshift64& rng, const BodyPart& part, std::vector<Scratch>& out) {
    const float size = ShortSide(part);
    const float length = rng.Between(0.15f, 0.3f) * size;
    const float angle = rng.Between(0.0f, kPi);
    const float cx = rng.Between(0.2f, 0.8f) * static_cast<float>(part.width);
    const float cy = rng.Between(0.2f, 0.8f) * static_cast<float>(part.height);
    const float spacing = rng.Between(0.018f, 0.03f) * size;
    const float width = rng.Between(0.9f, 1.8f) * size / 256.0f;
    const float dx = std::cos(angle) * length / 2.0f;
    const float dy = std::sin(angle) * length / 2.0f;
    for (int k = -1; k <= 1; ++k) {
        const float nx = -std::sin(angle) * spacing * static_cast<float>(k);
        const float ny = std::cos(angle) * spacing * static_cast<float>(k);
        out.push_back({cx - dx + nx, cy - dy + ny, cx + dx + nx, cy + dy + ny, width});
    }
}

void DrawSplatter(Xorshift64& rng, const BodyPart& part, const Wound& wound,
                  std::vector<Droplet>& out) {
    const int count = rng.IntBetween(3, 7);
    for (int i = 0; i < count; ++i) {
        const float angle = rng.Between(0.0f, 2.0f * kPi);
        const float distance = rng.Between(1.2f, 2.4f) * wound.radius;
        const float radius = std::max(1.0f, rng.Between(0.004f, 0.012f) * ShortSide(part));
        out.push_back(
            {wound.x + std::cos(angle) * distance, wound.y + std::sin(angle) * distance, radius});
    }
}

// Every level draws the same stream from the start, so the wounds of level 1
// are also those that level 2 grows.
DamagePlan PlanDamage(std::string_view model, const BodyPart& part, int level) {
    Xorshift64 rng(SeedFromText(model) ^ (SeedFromText(part.prefix) * 31));
    const int count = 2 + part.width * part.height / 65536;
    DamagePlan plan;
    for (int i = 0; i < count; ++i)
        plan.wounds.push_back(DrawWound(rng, part));
    DrawClawMarks(rng, part, plan.scratches);
    if (level < 2)
        return plan;

    for (Wound& wound : plan.wounds) {
        wound.radius *= kLevel2Growth;
        wound.drip_length *= kLevel2Growth;
    }
    for (int i = 0; i < count; ++i)
        plan.wounds.push_back(DrawWound(rng, part));
    DrawClawMarks(rng, part, plan.scratches);
    for (const Wound& wound : plan.wounds)
        DrawSplatter(rng, part, wound, plan.droplets);
    return plan;
}

// Visits the pixels of a box, clipped to the canvas.
template <typename Paint>
void ForEachPixel(const Canvas& canvas, float x0, float y0, float x1, float y1, Paint paint) {
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int right = std::min(canvas.Width() - 1, static_cast<int>(std::ceil(x1)));
    const int bottom = std::min(canvas.Height() - 1, static_cast<int>(std::ceil(y1)));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            paint(x, y, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

float WoundEdge(const Wound& wound, float angle) {
    float wobble = 1.0f;
    constexpr std::array<float, 3> kLobes = {2.0f, 3.0f, 5.0f};
    for (std::size_t i = 0; i < kLobes.size(); ++i)
        wobble += wound.lobe_size[i] * std::sin(kLobes[i] * angle + wound.lobe_phase[i]);
    return wound.radius * wobble;
}

// The bruise reaches well beyond the wound and stays translucent.
void PaintBruise(Canvas& canvas, const Wound& wound) {
    const float reach = wound.radius * 1.5f * 1.8f;
    ForEachPixel(canvas, wound.x - reach, wound.y - reach, wound.x + reach, wound.y + reach,
                 [&](int x, int y, float px, float py) {
                     const float dx = px - wound.x;
                     const float dy = py - wound.y;
                     const float ratio = std::hypot(dx, dy) / WoundEdge(wound, std::atan2(dy, dx));
                     canvas.Over(x, y, kBruise, 0.45f * (1.0f - SmoothStep((ratio - 0.8f) / 0.9f)));
                 });
}

// Dark dried blood at the centre, fresh blood towards the rim.
void PaintWoundCore(Canvas& canvas, const Wound& wound) {
    const float reach = wound.radius * 1.5f + 2.0f;
    const float soft = std::max(1.5f, wound.radius * 0.25f);
    const float grain = std::max(2.0f, wound.radius * 0.35f);
    ForEachPixel(canvas, wound.x - reach, wound.y - reach, wound.x + reach, wound.y + reach,
                 [&](int x, int y, float px, float py) {
                     const float dx = px - wound.x;
                     const float dy = py - wound.y;
                     const float distance = std::hypot(dx, dy);
                     const float edge = WoundEdge(wound, std::atan2(dy, dx));
                     const float rim = std::clamp(distance / edge, 0.0f, 1.0f);
                     const float noise = FractalNoise(px, py, grain, 3, wound.texture_seed);
                     const Rgb color = Scale(Mix(kScab, kBlood, rim * rim), 0.7f + 0.6f * noise);
                     canvas.Over(x, y, color, EdgeCoverage(edge - distance, soft));
                 });
}

// A trickle running down from the wound, thinning, ending in a drop.
void PaintDrip(Canvas& canvas, const Wound& wound) {
    if (wound.drip_length <= 0.0f)
        return;
    const float top = wound.y + wound.radius * 0.6f;
    const float bottom = top + wound.drip_length;
    const float width = std::max(1.2f, wound.radius * 0.22f);
    const float sway = wound.radius * 0.15f;
    auto centre = [&](float progress) {
        return wound.x + sway * std::sin(progress * 3.0f + wound.lobe_phase[0]);
    };
    const float drop_x = centre(1.0f);
    const float drop_radius = width * 0.7f;
    ForEachPixel(
        canvas, wound.x - sway - width - 2.0f, top, wound.x + sway + width + 2.0f,
        bottom + drop_radius + 2.0f, [&](int x, int y, float px, float py) {
            const float progress = std::clamp((py - top) / wound.drip_length, 0.0f, 1.0f);
            const float half = width * std::pow(1.0f - progress, 0.6f) + 0.5f;
            const float trickle = py <= bottom ? half - std::fabs(px - centre(progress)) : -1e9f;
            const float drop = drop_radius - std::hypot(px - drop_x, py - bottom);
            canvas.Over(x, y, Scale(kBlood, 0.85f), EdgeCoverage(std::max(trickle, drop), 1.5f));
        });
}

void PaintScratch(Canvas& canvas, const Scratch& scratch, std::uint32_t seed) {
    const float pad = scratch.width + 2.0f;
    const float sx = scratch.x1 - scratch.x0;
    const float sy = scratch.y1 - scratch.y0;
    const float length_squared = std::max(1e-6f, sx * sx + sy * sy);
    ForEachPixel(canvas, std::min(scratch.x0, scratch.x1) - pad,
                 std::min(scratch.y0, scratch.y1) - pad, std::max(scratch.x0, scratch.x1) + pad,
                 std::max(scratch.y0, scratch.y1) + pad, [&](int x, int y, float px, float py) {
                     const float along = std::clamp(
                         ((px - scratch.x0) * sx + (py - scratch.y0) * sy) / length_squared, 0.0f,
                         1.0f);
                     const float distance =
                         std::hypot(px - (scratch.x0 + along * sx), py - (scratch.y0 + along * sy));
                     // Claw marks are deepest in the middle and fade out at both ends.
                     const float taper = std::sqrt(std::max(0.0f, std::sin(kPi * along)));
                     const float noise = ValueNoise(px * 0.3f, py * 0.3f, seed);
                     canvas.Over(x, y, Scale(kScratch, 0.8f + 0.4f * noise),
                                 0.9f * EdgeCoverage(scratch.width * taper - distance, 1.0f));
                 });
}

void PaintDroplet(Canvas& canvas, const Droplet& droplet) {
    const float reach = droplet.radius + 2.0f;
    ForEachPixel(canvas, droplet.x - reach, droplet.y - reach, droplet.x + reach, droplet.y + reach,
                 [&](int x, int y, float px, float py) {
                     const float distance = std::hypot(px - droplet.x, py - droplet.y);
                     canvas.Over(x, y, Scale(kBlood, 0.9f),
                                 EdgeCoverage(droplet.radius - distance, 1.6f));
                 });
}

}  // namespace

Canvas PaintDamage(std::string_view model, const BodyPart& part, int level) {
    const DamagePlan plan = PlanDamage(model, part, level);
    Canvas canvas(part.width, part.height);
    for (const Wound& wound : plan.wounds)
        PaintBruise(canvas, wound);
    for (const Wound& wound : plan.wounds)
        PaintDrip(canvas, wound);
    for (const Wound& wound : plan.wounds)
        PaintWoundCore(canvas, wound);
    const auto scratch_seed = static_cast<std::uint32_t>(SeedFromText(model));
    for (const Scratch& scratch : plan.scratches)
        PaintScratch(canvas, scratch, scratch_seed);
    for (const Droplet& droplet : plan.droplets)
        PaintDroplet(canvas, droplet);
    return canvas;
}

}  // namespace tools
