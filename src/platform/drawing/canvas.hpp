#pragma once
// Shapes drawn in code, collected as one triangle list until the backend takes them.
// Shapes are given in a local space that the current transform maps to screen
// pixels; every filled shape gets a one-pixel soft edge so silhouettes look smooth
// without textures. The game draws its figures on it (figure.hpp).
#include <cstdint>
#include <vector>

#include "platform/base/math.hpp"

namespace hg {

// local -> screen: x' = a.x * x + b.x * y + o.x, y' = a.y * x + b.y * y + o.y
struct Affine {
    Vec2 a{1, 0};
    Vec2 b{0, 1};
    Vec2 o{};
    Vec2 apply(Vec2 p) const { return {a.x * p.x + b.x * p.y + o.x, a.y * p.x + b.y * p.y + o.y}; }
    Vec2 linear(Vec2 p) const { return {a.x * p.x + b.x * p.y, a.y * p.x + b.y * p.y}; }
    // Local shape first, then this.
    Affine then(const Affine& local) const { return {linear(local.a), linear(local.b), apply(local.o)}; }
    static Affine translate(Vec2 t) { return {{1, 0}, {0, 1}, t}; }
    static Affine rotate(float degrees);
    static Affine scale(Vec2 s) { return {{s.x, 0}, {0, s.y}, {}}; }
};

Color mix(Color a, Color b, float t);
Color shade(Color c, float factor);  // factor < 1 darkens, > 1 lightens towards white
Color withAlpha(Color c, float a);

// A corner of a triangle: screen pixels, a colour in bytes, a texture coordinate.
struct Vertex {
    float x;
    float y;
    std::uint8_t r, g, b, a;
    float u;
    float v;
};

class Canvas {
public:
    // The triangles drawn since the last clear, for the backend to hand on.
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    bool empty() const { return indices_.empty(); }
    void clear();

    void setTransform(const Affine& t) { transform_ = t; }
    const Affine& transform() const { return transform_; }
    // Applied to every colour drawn until changed: fade, flash to white, greyed out, tinted.
    void setAlpha(float a) { alpha_ = a; }
    void setFlash(float white) { flash_ = white; }
    void setGrey(float grey) { grey_ = grey; }
    void setTint(Color multiply) { tint_ = multiply; }
    void resetEffects() {
        alpha_ = 1.0f;
        flash_ = 0.0f;
        grey_ = 0.0f;
        tint_ = {1, 1, 1, 1};
    }

    // A star-shaped outline (every point seen from its centre), filled.
    void polygon(const std::vector<Vec2>& points, Color color);
    void ellipse(Vec2 centre, Vec2 radii, Color color);
    void circle(Vec2 centre, float r, Color color) { ellipse(centre, {r, r}, color); }
    void ring(Vec2 centre, float r, float width, Color color);
    // Part of a ring, from angle a0 to a1 (radians, counter-clockwise from +x).
    void arc(Vec2 centre, float r, float width, float a0, float a1, Color color);
    void rect(Vec2 centre, Vec2 half, Color color);
    void roundRect(Vec2 centre, Vec2 half, float radius, Color color);
    void line(Vec2 a, Vec2 b, float width, Color color);
    void capsule(Vec2 a, Vec2 b, float width, Color color);
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color);

private:
    struct Rgba {
        std::uint8_t r, g, b, a;
    };
    Rgba convert(Color c) const;
    void push(Vec2 p, Rgba c) { vertices_.push_back({p.x, p.y, c.r, c.g, c.b, c.a, 0.0f, 0.0f}); }
    void fillScreen(const std::vector<Vec2>& screen, Color color);
    int segmentsFor(float radiusPx) const;

    Affine transform_;
    float alpha_ = 1.0f;
    float flash_ = 0.0f;
    float grey_ = 0.0f;
    Color tint_{1, 1, 1, 1};
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> scratch_;
};

}  // namespace hg
