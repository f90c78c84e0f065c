#pragma once
// Figures marked `cached` come in crowds of hundreds, one alone can be a few
// hundred triangles. Each pose is drawn once into an atlas texture and reused, so
// a crowd costs one textured quad a figure. The pose is quantised (12 steps of the
// walk cycle, 8 of the attack, 12 of the idle second) so a handful of drawings
// serve every figure of one kind and colour.
//
// A pose seen for the first time is drawn by the caller that frame and baked into
// the atlas at the start of the next, all new poses in one switch of the render
// target: a steady frame never switches targets. Atlas pages fill as needed, up to
// kPages; when all are full the page used longest ago starts over.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL.h>

#include "platform/drawing/canvas.hpp"
#include "platform/drawing/figure.hpp"

namespace hg::sdl {

class SpriteCache {
public:
    // How far a drawing reaches beyond the figure's box on each side, as a fraction
    // of it: details and the attack pose may stick out of the box.
    static constexpr float kPad = 0.12f;
    static constexpr int kPages = 3;

    struct Region {
        SDL_Texture* page;
        SDL_Rect px;   // in the page, pixels
        // The part of `px` the drawing reaches: outside it every pixel is clear, so a copy
        // at the drawing's own size can leave the rest out (it blends nothing there).
        SDL_Rect drawn;
        SDL_FRect uv;  // in the page, 0..1
        float w;       // pixels, padding included
        float h;
        int pageIndex;
    };

    explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Starts a frame: bakes the poses first asked for in the last one.
    void beginFrame();
    // The figure with its shadow drawn in a box of `boxPx` pixels (premultiplied), or null
    // when the caller must draw it itself: too large, new this frame, or the renderer
    // cannot draw into textures.
    const Region* get(const Figure& figure, Color color, Vec2 boxPx, const Look& look);
    // Render-target switches made for baking, since the start.
    std::size_t targetSwitches() const { return switches_; }

private:
    struct Page {
        SDL_Texture* texture = nullptr;
        int x = 0;  // shelf packing: the next free spot and the current shelf's height
        int y = 0;
        int shelf = 0;
        std::uint64_t used = 0;  // the last frame a drawing of it was drawn
    };
    // A quantised pose: the figure, and its colour, size and pose steps packed in one number.
    struct Key {
        const Figure* figure;
        std::uint64_t pose;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>{}(k.figure) ^ std::hash<std::uint64_t>{}(k.pose * 0x9E3779B97F4A7C15ull);
        }
    };
    struct Pending {
        Key key;
        const Figure* figure;
        Color color;
        int w;
        int h;
        Look look;
    };

    bool addPage();
    bool place(int tw, int th, int& pageIndex, SDL_Rect& area);
    void clearPage(int index);
    void target(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    Canvas canvas_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<Page> pages_;
    int size_ = 0;
    std::unordered_map<Key, Region, KeyHash> regions_;
    std::vector<Pending> pending_;
    std::unordered_set<Key, KeyHash> pendingKeys_;
    std::uint64_t frame_ = 0;
    std::size_t switches_ = 0;
    bool failed_ = false;
};

}  // namespace hg::sdl
