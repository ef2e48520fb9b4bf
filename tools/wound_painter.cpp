/*
 * Paints a damage template in two stages: PlanDamage draws every random choice from one stream
 * into a DamagePlan, then the Paint functions lay that plan on the canvas without drawing further
 * numbers. The stream is seeded from the model and the part's prefix, so equal inputs give equal
 * pictures. Adding, removing or reordering a draw changes whatever is drawn after it. The painters
 * walk padded boxes through ForEachPixel, and all but the bruise's turn a signed distance,
 * positive inside the shape, into coverage.
 */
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

// As a float this lies slightly above pi, so sin(kPi) comes out just below zero; PaintScratch has
// to clamp that before its square root, which would otherwise give NaN.
constexpr float kPi = 3.14159265f;
constexpr Rgb kScab{0.20f, 0.05f, 0.03f};
constexpr Rgb kBlood{0.50f, 0.04f, 0.03f};
constexpr Rgb kBruise{0.33f, 0.12f, 0.12f};
constexpr Rgb kScratch{0.42f, 0.04f, 0.04f};

// Level 2 grows every wound of level 1 by this much.
constexpr float kLevel2Growth = 1.35f;

// Position and lengths are in pixels, lobe sizes are fractions of Radius. Bruise, drip and core
// read the same record, which is what keeps them aligned.
struct Wound {
    float X = 0.0f;
    float Y = 0.0f;
    float Radius = 0.0f;
    // The outline wobbles with three sine lobes so that no wound is a circle.
    std::array<float, 3> LobeSize{};
    std::array<float, 3> LobePhase{};
    float DripLength = 0.0f;  // 0: no drip
    std::uint32_t TextureSeed = 0;
};

// Width is measured from the centre line to the edge at the middle of the mark, so the mark is
// about twice that thick there.
struct Scratch {
    float X0, Y0, X1, Y1, Width;
};

struct Droplet {
    float X, Y, Radius;
};

struct DamagePlan {
    std::vector<Wound> Wounds;
    std::vector<Scratch> Scratches;
    std::vector<Droplet> Droplets;
};

// Sizes follow the shorter side so that wounds fit narrow parts: on 512 x 128, radii run from
// 0.035 * 128 = 4.5 to 0.08 * 128 = 10.2 pixels.
float ShortSide(const BodyPart& part) {
    return static_cast<float>(std::min(part.Width, part.Height));
}

Wound DrawWound(Xorshift64& rng, const BodyPart& part) {
    Wound wound;
    wound.Radius = rng.Between(0.035f, 0.08f) * ShortSide(part);
    // Three lobes of at most 0.14 push the outline out to 1.42 radii, so a margin of 1.5 keeps a
    // new wound's outline on the canvas. After level 2's growth it may cross the border, where
    // ForEachPixel clips it.
    const float margin = wound.Radius * 1.5f;
    wound.X = rng.Between(margin, static_cast<float>(part.Width) - margin);
    wound.Y = rng.Between(margin, static_cast<float>(part.Height) - margin);
    for (std::size_t i = 0; i < wound.LobeSize.size(); ++i) {
        wound.LobeSize[i] = rng.Between(0.04f, 0.14f);
        wound.LobePhase[i] = rng.Between(0.0f, 2.0f * kPi);
    }
    const bool drips = rng.Unit() < 0.5f;
    // Drawn even when the wound has no drip, so that each wound takes the same twelve numbers from
    // the stream.
    const float drip = rng.Between(1.0f, 2.5f) * wound.Radius;
    wound.DripLength = drips ? drip : 0.0f;
    wound.TextureSeed = static_cast<std::uint32_t>(rng.Next());
    return wound;
}

// Three parallel claw marks.
void DrawClawMarks(Xorshift64& rng, const BodyPart& part, std::vector<Scratch>& out) {
    const float size = ShortSide(part);
    const float length = rng.Between(0.15f, 0.3f) * size;
    // Half a turn covers every direction, since a mark looks the same from either end.
    const float angle = rng.Between(0.0f, kPi);
    const float cx = rng.Between(0.2f, 0.8f) * static_cast<float>(part.Width);
    const float cy = rng.Between(0.2f, 0.8f) * static_cast<float>(part.Height);
    const float spacing = rng.Between(0.018f, 0.03f) * size;
    const float width = rng.Between(0.9f, 1.8f) * size / 256.0f;
    const float dx = std::cos(angle) * length / 2.0f;
    const float dy = std::sin(angle) * length / 2.0f;
    for (int k = -1; k <= 1; ++k) {
        // (-sin, cos) is the unit vector across the marks. With angle 0, length 40, spacing 5 and
        // centre (100, 100), the marks run from x = 80 to 120 at y = 95, 100 and 105.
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
        const float distance = rng.Between(1.2f, 2.4f) * wound.Radius;
        // On a short side of 128 the draw gives 0.5 to 1.5 pixels; the floor of 1 keeps the
        // smallest droplets visible.
        const float radius = std::max(1.0f, rng.Between(0.004f, 0.012f) * ShortSide(part));
        out.push_back(
            {wound.X + std::cos(angle) * distance, wound.Y + std::sin(angle) * distance, radius});
    }
}

// Every level draws the same stream from the start, so the wounds of level 1
// are also those that level 2 grows.
DamagePlan PlanDamage(std::string_view model, const BodyPart& part, int level) {
    // The factor 31 keeps the two hashes from cancelling to zero when model and prefix are the
    // same text.
    Xorshift64 rng(SeedFromText(model) ^ (SeedFromText(part.Prefix) * 31));
    // Integer division: 256 x 256 gives 3 wounds, 512 x 512 gives 6. Level 2 adds as many again.
    const int count = 2 + part.Width * part.Height / 65536;
    DamagePlan plan;
    for (int i = 0; i < count; ++i)
        plan.Wounds.push_back(DrawWound(rng, part));
    DrawClawMarks(rng, part, plan.Scratches);
    if (level < 2)
        return plan;

    // Growth comes before the further wounds are added, so only level 1's wounds grow: radius 10
    // becomes 13.5. Lobes are relative to the radius, so the outline keeps its shape; level 1's
    // claw marks stay unchanged.
    for (Wound& wound : plan.Wounds) {
        wound.Radius *= kLevel2Growth;
        wound.DripLength *= kLevel2Growth;
    }
    for (int i = 0; i < count; ++i)
        plan.Wounds.push_back(DrawWound(rng, part));
    DrawClawMarks(rng, part, plan.Scratches);
    // Splatter is drawn last and for old and new wounds alike, using the grown radii. Drawing it
    // earlier would shift the stream for the second set of wounds.
    for (const Wound& wound : plan.Wounds)
        DrawSplatter(rng, part, wound, plan.Droplets);
    return plan;
}

// Visits the pixels of a box, clipped to the canvas.
template <typename Paint>
void ForEachPixel(const Canvas& canvas, float x0, float y0, float x1, float y1, Paint paint) {
    // Bounds are inclusive and rounded outwards. A box wholly off the canvas ends up with left >
    // right or top > bottom and visits nothing. `paint` gets the pixel's indices and its centre,
    // half a pixel further on.
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int right = std::min(canvas.Width() - 1, static_cast<int>(std::ceil(x1)));
    const int bottom = std::min(canvas.Height() - 1, static_cast<int>(std::ceil(y1)));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            paint(x, y, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

// Distance from the centre to the outline in one direction. Whole-number lobe frequencies make the
// outline close where atan2 jumps from pi to -pi. The wobble stays between 0.58 and 1.42, so a
// wound with a positive radius never yields a zero edge to divide by.
float WoundEdge(const Wound& wound, float angle) {
    float wobble = 1.0f;
    constexpr std::array<float, 3> kLobes = {2.0f, 3.0f, 5.0f};
    for (std::size_t i = 0; i < kLobes.size(); ++i)
        wobble += wound.LobeSize[i] * std::sin(kLobes[i] * angle + wound.LobePhase[i]);
    return wound.Radius * wobble;
}

// The bruise reaches well beyond the wound and stays translucent.
void PaintBruise(Canvas& canvas, const Wound& wound) {
    // The fade's argument reaches 1 at ratio 0.8 + 0.9 = 1.7, at most 1.7 * 1.42 = 2.41 radii out;
    // the box's 2.7 radii hold that.
    const float reach = wound.Radius * 1.5f * 1.8f;
    ForEachPixel(canvas, wound.X - reach, wound.Y - reach, wound.X + reach, wound.Y + reach,
                 [&](int x, int y, float px, float py) {
                     const float dx = px - wound.X;
                     const float dy = py - wound.Y;
                     const float ratio = std::hypot(dx, dy) / WoundEdge(wound, std::atan2(dy, dx));
                     canvas.Over(x, y, kBruise, 0.45f * (1.0f - SmoothStep((ratio - 0.8f) / 0.9f)));
                 });
}

// Dark dried blood at the centre, fresh blood towards the rim.
void PaintWoundCore(Canvas& canvas, const Wound& wound) {
    const float reach = wound.Radius * 1.5f + 2.0f;
    const float soft = std::max(1.5f, wound.Radius * 0.25f);
    const float grain = std::max(2.0f, wound.Radius * 0.35f);
    ForEachPixel(canvas, wound.X - reach, wound.Y - reach, wound.X + reach, wound.Y + reach,
                 [&](int x, int y, float px, float py) {
                     const float dx = px - wound.X;
                     const float dy = py - wound.Y;
                     const float distance = std::hypot(dx, dy);
                     const float edge = WoundEdge(wound, std::atan2(dy, dx));
                     const float rim = std::clamp(distance / edge, 0.0f, 1.0f);
                     const float noise = FractalNoise(px, py, grain, 3, wound.TextureSeed);
                     // Squaring keeps the scab colour dominant: halfway to the rim only a quarter
                     // of the way to fresh blood is gone. The noise varies brightness between 0.7
                     // and 1.3.
                     const Rgb color = Scale(Mix(kScab, kBlood, rim * rim), 0.7f + 0.6f * noise);
                     canvas.Over(x, y, color, EdgeCoverage(edge - distance, soft));
                 });
}

// A trickle running down from the wound, thinning, ending in a drop.
void PaintDrip(Canvas& canvas, const Wound& wound) {
    // Also guards the division by DripLength below.
    if (wound.DripLength <= 0.0f)
        return;
    const float top = wound.Y + wound.Radius * 0.6f;
    const float bottom = top + wound.DripLength;
    const float width = std::max(1.2f, wound.Radius * 0.22f);
    const float sway = wound.Radius * 0.15f;
    auto centre = [&](float progress) {
        return wound.X + sway * std::sin(progress * 3.0f + wound.LobePhase[0]);
    };
    const float drop_x = centre(1.0f);
    const float drop_radius = width * 0.7f;
    ForEachPixel(
        canvas, wound.X - sway - width - 2.0f, top, wound.X + sway + width + 2.0f,
        bottom + drop_radius + 2.0f, [&](int x, int y, float px, float py) {
            const float progress = std::clamp((py - top) / wound.DripLength, 0.0f, 1.0f);
            // For radius 10 the half-width shrinks from 2.7 pixels at the top to 0.5 at the
            // bottom, where a drop of radius 1.54 takes over.
            const float half = width * std::pow(1.0f - progress, 0.6f) + 0.5f;
            // Below the trickle's end the huge negative value leaves only the drop to count in the
            // max, which joins both shapes without blending their overlap twice.
            const float trickle = py <= bottom ? half - std::fabs(px - centre(progress)) : -1e9f;
            const float drop = drop_radius - std::hypot(px - drop_x, py - bottom);
            canvas.Over(x, y, Scale(kBlood, 0.85f), EdgeCoverage(std::max(trickle, drop), 1.5f));
        });
}

void PaintScratch(Canvas& canvas, const Scratch& scratch, std::uint32_t seed) {
    const float pad = scratch.Width + 2.0f;
    const float sx = scratch.X1 - scratch.X0;
    const float sy = scratch.Y1 - scratch.Y0;
    // The floor avoids dividing by zero when both ends coincide.
    const float length_squared = std::max(1e-6f, sx * sx + sy * sy);
    ForEachPixel(canvas, std::min(scratch.X0, scratch.X1) - pad,
                 std::min(scratch.Y0, scratch.Y1) - pad, std::max(scratch.X0, scratch.X1) + pad,
                 std::max(scratch.Y0, scratch.Y1) + pad, [&](int x, int y, float px, float py) {
                     // Projects the pixel onto the segment, clamped to its ends. From (0, 0) to
                     // (10, 0), the point (2.5, 1.5) gives along = 0.25 and distance 1.5.
                     const float along = std::clamp(
                         ((px - scratch.X0) * sx + (py - scratch.Y0) * sy) / length_squared, 0.0f,
                         1.0f);
                     const float distance =
                         std::hypot(px - (scratch.X0 + along * sx), py - (scratch.Y0 + along * sy));
                     // Claw marks are deepest in the middle and fade out at both ends.
                     const float taper = std::sqrt(std::max(0.0f, std::sin(kPi * along)));
                     const float noise = ValueNoise(px * 0.3f, py * 0.3f, seed);
                     canvas.Over(x, y, Scale(kScratch, 0.8f + 0.4f * noise),
                                 0.9f * EdgeCoverage(scratch.Width * taper - distance, 1.0f));
                 });
}

void PaintDroplet(Canvas& canvas, const Droplet& droplet) {
    const float reach = droplet.Radius + 2.0f;
    ForEachPixel(canvas, droplet.X - reach, droplet.Y - reach, droplet.X + reach, droplet.Y + reach,
                 [&](int x, int y, float px, float py) {
                     const float distance = std::hypot(px - droplet.X, py - droplet.Y);
                     canvas.Over(x, y, Scale(kBlood, 0.9f),
                                 EdgeCoverage(droplet.Radius - distance, 1.6f));
                 });
}

}  // namespace

Canvas PaintDamage(std::string_view model, const BodyPart& part, int level) {
    const DamagePlan plan = PlanDamage(model, part, level);
    Canvas canvas(part.Width, part.Height);
    // One whole layer at a time: painted wound by wound, a later bruise would tint a neighbour's
    // finished core. Cores follow drips so that they cover where the trickles start.
    for (const Wound& wound : plan.Wounds)
        PaintBruise(canvas, wound);
    for (const Wound& wound : plan.Wounds)
        PaintDrip(canvas, wound);
    for (const Wound& wound : plan.Wounds)
        PaintWoundCore(canvas, wound);
    // One seed serves all scratches, since their noise depends on the canvas position.
    const auto scratch_seed = static_cast<std::uint32_t>(SeedFromText(model));
    for (const Scratch& scratch : plan.Scratches)
        PaintScratch(canvas, scratch, scratch_seed);
    for (const Droplet& droplet : plan.Droplets)
        PaintDroplet(canvas, droplet);
    return canvas;
}

}  // namespace tools
