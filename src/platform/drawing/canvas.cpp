/*
 * Turns shapes into coloured triangles in screen pixels, appended to one vertex list and one index
 * list. Most shapes build an outline in local space and pass it through polygon(), which applies
 * the transform and lets fillScreen() add the fan and its soft edge; ellipse() maps its own
 * points, and ring() writes its band directly. Transform and colour effects are read at the moment
 * of drawing, so they must be set before the shape they are meant for. Indices count from the
 * start of the shared vertex list, so both lists must be emptied together.
 */
#include "platform/drawing/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hg {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Half of it lies inside the outline and half outside, so the soft edge does not make a shape look
// larger.
constexpr float kFringe = 1.0f;  // pixels of soft edge
// Shapes smaller than this (pixels from their centre) skip the soft edge: it would not show.
constexpr float kSmoothFrom = 5.0f;

// Segments of a full turn for a curve of this radius, keeping it within half a pixel of round.
int turnSegments(float radiusPx) { return std::clamp(static_cast<int>(std::ceil(kPi * std::sqrt(std::max(radiusPx, 0.0f)))), 6, 48); }

// A vector too short to have a direction gives zero instead of a division by nearly nothing;
// callers must cope with that zero.
Vec2 normalised(Vec2 v) {
    const float len = v.length();
    return len > 1e-6f ? v * (1.0f / len) : Vec2{0, 0};
}

}  // namespace

Affine Affine::rotate(float degrees) {
    const float r = degrees * kPi / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {{c, s}, {-s, c}, {}};
}

Color mix(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Above 1 the excess is the way to white: 1.5 takes a channel of 0.4 to 0.7, and 2 or more gives
// plain white. Alpha is kept.
Color shade(Color c, float factor) {
    if (factor <= 1.0f) return {c.r * factor, c.g * factor, c.b * factor, c.a};
    const float t = std::min(1.0f, factor - 1.0f);
    return {lerp(c.r, 1.0f, t), lerp(c.g, 1.0f, t), lerp(c.b, 1.0f, t), c.a};
}

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Transform and effects survive this; resetEffects() puts the effects back.
void Canvas::clear() {
    vertices_.clear();
    indices_.clear();
}

// The order matters: tint, then grey, then flash, so a full flash is white whatever the tint.
// Alpha is scaled last and apart from the colour.
Canvas::Rgba Canvas::convert(Color c) const {
    c = {c.r * tint_.r, c.g * tint_.g, c.b * tint_.b, c.a};
    if (grey_ > 0.0f) {
        const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        c = mix(c, {l, l, l, c.a}, grey_);
    }
    if (flash_ > 0.0f) c = mix(c, {1, 1, 1, c.a}, flash_);
    // Clamped before rounding, because a value outside 0..255 would wrap in a byte.
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha_)};
}

// Radius 4 gives ceil(3.14 * 2) = 7 segments and radius 100 gives 32.
int Canvas::segmentsFor(float radiusPx) const { return turnSegments(radiusPx); }

// Fills a star-shaped outline given in screen pixels: a fan from its centre, then a
// ring of triangles that fades from the colour to transparent across the fringe.
void Canvas::fillScreen(const std::vector<Vec2>& s, Color color) {
    const std::size_t n = s.size();
    if (n < 3) return;
    const Rgba inner = convert(color);
    if (inner.a == 0) return;
    Rgba outer = inner;
    outer.a = 0;
    Vec2 centre{};
    for (const Vec2& p : s) centre = centre + p;
    // The mean of the corners, not of the area: the outline must be star-shaped as seen from this
    // very point, or the fan spills over its edges.
    centre = centre * (1.0f / static_cast<float>(n));
    // Winding decides which side of an edge is outside.
    float area = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = s[i];
        const Vec2 b = s[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // `area` is twice the signed area: 8 for the square (0,0) (2,0) (2,2) (0,2). A transform that
    // mirrors flips the sign, and this keeps the normals pointing outwards.
    const float side = area >= 0.0f ? 1.0f : -1.0f;

    // Taken before the first push, so that the shape's indices land on its own vertices.
    const int base = static_cast<int>(vertices_.size());
    push({centre.x, centre.y}, inner);
    float extent = 0.0f;
    for (const Vec2& p : s) extent = std::max(extent, std::max(std::abs(p.x - centre.x), std::abs(p.y - centre.y)));
    if (extent < kSmoothFrom) {
        for (const Vec2& p : s) push({p.x, p.y}, inner);
        for (std::size_t i = 0; i < n; ++i)
            indices_.insert(indices_.end(), {base, base + 1 + static_cast<int>(i), base + 1 + static_cast<int>((i + 1) % n)});
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 prev = s[(i + n - 1) % n];
        const Vec2 cur = s[i];
        const Vec2 next = s[(i + 1) % n];
        const Vec2 e1 = normalised(cur - prev);
        const Vec2 e2 = normalised(next - cur);
        Vec2 normal = normalised(Vec2{e1.y + e2.y, -(e1.x + e2.x)} * side);
        // Two edges that fold back on each other cancel out; the direction away from the centre
        // stands in.
        if (normal.x == 0 && normal.y == 0) normal = normalised(cur - centre);
        const Vec2 in = cur - normal * (kFringe * 0.5f);
        const Vec2 out = cur + normal * (kFringe * 0.5f);
        push({in.x, in.y}, inner);
        push({out.x, out.y}, outer);
    }
    // After the centre come pairs, inner then outer, so corner i sits at base + 1 + 2i. Each side
    // takes one solid triangle and two for the fringe, and the modulo joins the last side to the
    // first.
    for (std::size_t i = 0; i < n; ++i) {
        const int in0 = base + 1 + static_cast<int>(2 * i);
        const int out0 = in0 + 1;
        const int in1 = base + 1 + static_cast<int>(2 * ((i + 1) % n));
        const int out1 = in1 + 1;
        indices_.insert(indices_.end(), {base, in0, in1, in0, out0, out1, in0, out1, in1});
    }
}

void Canvas::polygon(const std::vector<Vec2>& points, Color color) {
    // scratch_ is reused to spare an allocation for each shape; fillScreen() reads it before the
    // next shape overwrites it.
    scratch_.clear();
    for (const Vec2& p : points) scratch_.push_back(transform_.apply(p));
    fillScreen(scratch_, color);
}

void Canvas::ellipse(Vec2 c, Vec2 r, Color color) {
    // The longer radius on screen decides, so a long thin ellipse is still drawn and only one tiny
    // both ways is dropped.
    const float px = std::max(transform_.linear({r.x, 0}).length(), transform_.linear({0, r.y}).length());
    if (px < 0.3f) return;
    const int n = segmentsFor(px);
    scratch_.clear();
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        scratch_.push_back(transform_.apply({c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)}));
    }
    fillScreen(scratch_, color);
}

// Has a hole, so the fan of fillScreen() cannot fill it: n quads join an inner and an outer
// circle, with hard edges.
void Canvas::ring(Vec2 c, float r, float width, Color color) {
    const float px = transform_.linear({r, 0}).length();
    const int n = segmentsFor(px);
    const Rgba col = convert(color);
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const Vec2 d{std::cos(a), std::sin(a)};
        const Vec2 in = transform_.apply(c + d * (r - width * 0.5f));
        const Vec2 out = transform_.apply(c + d * (r + width * 0.5f));
        push({in.x, in.y}, col);
        push({out.x, out.y}, col);
    }
    for (int i = 0; i < n; ++i) {
        const int i0 = base + 2 * i;
        const int i1 = base + 2 * ((i + 1) % n);
        indices_.insert(indices_.end(), {i0, i0 + 1, i1 + 1, i0, i1 + 1, i1});
    }
}

void Canvas::arc(Vec2 c, float r, float width, float a0, float a1, Color color) {
    const float px = transform_.linear({r, 0}).length();
    // The arc's share of a full turn, plus one for the part cut off: at 4 pixels a half turn takes
    // 3.5 of 7 segments, cut to 3, so 4.
    const int n = std::max(2, static_cast<int>(static_cast<float>(segmentsFor(px)) * std::abs(a1 - a0) / (2.0f * kPi)) + 1);
    std::vector<Vec2> pts;
    for (int i = 0; i <= n; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * (r + width * 0.5f));
    }
    for (int i = n; i >= 0; --i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * (r - width * 0.5f));
    }
    // An arc band is not star-shaped from its centre: fill it quad by quad.
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        // The outer points run forwards and the inner ones backwards, so partners sit equally far
        // from the two ends: with n = 4 there are 10 points, and 0 pairs with 9.
        const std::size_t m = pts.size() - 1 - k;
        polygon({pts[k], pts[k + 1], pts[m - 1], pts[m]}, color);
    }
}

void Canvas::rect(Vec2 c, Vec2 h, Color color) {
    polygon({{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}}, color);
}

void Canvas::roundRect(Vec2 c, Vec2 h, float radius, Color color) {
    // A radius past the shorter half side would make the corners overlap; at the limit the shape
    // is a pill.
    radius = std::min({radius, h.x, h.y});
    if (radius <= 0.0f) return rect(c, h, color);
    const float px = transform_.linear({radius, 0}).length();
    const int quarter = std::max(1, turnSegments(px) / 4);
    std::vector<Vec2> pts;
    const Vec2 corners[4] = {{c.x + h.x - radius, c.y + h.y - radius},
                             {c.x - h.x + radius, c.y + h.y - radius},
                             {c.x - h.x + radius, c.y - h.y + radius},
                             {c.x + h.x - radius, c.y - h.y + radius}};
    for (int k = 0; k < 4; ++k) {
        // A side the corners use up gives no second point: an edge of no length has no
        // outward side, and its fringe blended a line twice across a translucent pill.
        for (int i = (k % 2 ? h.x : h.y) > radius ? 0 : 1; i <= quarter; ++i) {
            // Corner k sweeps from k to k + 1 quarter turns, counter-clockwise from +x. With half
            // sizes 10 by 4 and radius 4, corner 0 skips its first point, as the right side has no
            // length, and corner 1 keeps its own for the top side.
            const float a = (static_cast<float>(k) + static_cast<float>(i) / static_cast<float>(quarter)) * kPi * 0.5f;
            pts.push_back({corners[k].x + radius * std::cos(a), corners[k].y + radius * std::sin(a)});
        }
    }
    polygon(pts, color);
}

void Canvas::line(Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 d = normalised(b - a);
    // Half the width to each side, with flat ends exactly at a and b. If a and b coincide, this is
    // zero and the quad has no area.
    const Vec2 n{-d.y * width * 0.5f, d.x * width * 0.5f};
    polygon({a + n, a - n, b - n, b + n}, color);
}

void Canvas::capsule(Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 d = normalised(b - a);
    const float r = width * 0.5f;
    // With a and b at one point the angle is 0 and the two half turns close into a circle.
    const float angle = std::atan2(d.y, d.x);
    std::vector<Vec2> pts;
    const int half = std::max(2, turnSegments(transform_.linear({r, 0}).length()) / 2);
    // Round b from -90 to +90 degrees off the direction, then round a from +90 to +270: one convex
    // outline whose long sides come from joining the two ends.
    for (int i = 0; i <= half; ++i) {
        const float t = angle - kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(half);
        pts.push_back({b.x + r * std::cos(t), b.y + r * std::sin(t)});
    }
    for (int i = 0; i <= half; ++i) {
        const float t = angle + kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(half);
        pts.push_back({a.x + r * std::cos(t), a.y + r * std::sin(t)});
    }
    polygon(pts, color);
}

void Canvas::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) { polygon({a, b, c}, color); }

}  // namespace hg
