#pragma once
// Shapes drawn in code, batched into one triangle list per flush. Shapes are given
// in a local space that the current transform maps to screen pixels; every filled
// shape gets a one-pixel soft edge so silhouettes look smooth without textures.
#include <vector>

#include <SDL.h>

#include "platform/math.hpp"

namespace hg::sdl {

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

class Canvas {
public:
    void clear();
    void flush(SDL_Renderer* renderer);

    void setTransform(const Affine& t) { transform_ = t; }
    const Affine& transform() const { return transform_; }
    // Applied to every colour drawn until changed: fade, flash to white, greyed out.
    void setAlpha(float a) { alpha_ = a; }
    void setFlash(float white) { flash_ = white; }
    void setGrey(float grey) { grey_ = grey; }
    void resetEffects() { alpha_ = 1.0f; flash_ = 0.0f; grey_ = 0.0f; }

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

    // Triangles handed to the renderer since the canvas was made.
    std::size_t trianglesDrawn() const { return drawn_; }

private:
    SDL_Color convert(Color c) const;
    void fillScreen(const std::vector<Vec2>& screen, Color color);
    int segmentsFor(float radiusPx) const;

    Affine transform_;
    float alpha_ = 1.0f;
    float flash_ = 0.0f;
    float grey_ = 0.0f;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> scratch_;
    std::size_t drawn_ = 0;
};

}  // namespace hg::sdl
