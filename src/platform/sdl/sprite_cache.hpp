#pragma once
// Figures marked `cached` come in crowds of hundreds, one alone can be a few
// hundred triangles. Each pose is drawn once into a shared atlas texture and
// reused, so a crowd costs one textured quad a figure, all in one draw call. The
// pose is quantised (12 steps of the walk cycle, 8 of the attack, 12 of the idle
// second) so a handful of drawings serve every figure of one kind and colour.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/canvas.hpp"
#include "platform/figure.hpp"

namespace hg::sdl {

class SpriteCache {
public:
    // How far a drawing reaches beyond the figure's box on each side, as a fraction
    // of it: details and the attack pose may stick out of the box.
    static constexpr float kPad = 0.12f;

    struct Region {
        SDL_FRect uv;  // in the atlas, 0..1
        float w;       // pixels, padding included
        float h;
    };

    explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Starts a frame: an atlas that filled up during the last one starts over.
    void beginFrame();
    // The figure with its shadow drawn in a box of `boxPx` pixels (premultiplied), or null when it cannot
    // be cached now: too large, the atlas is full until the next frame, or the renderer
    // cannot draw into textures.
    const Region* get(const std::string& shape, const Figure& figure, Color color, Vec2 boxPx, const Look& look);
    SDL_Texture* atlas() const { return atlas_; }

private:
    bool makeAtlas();

    SDL_Renderer* renderer_;
    Canvas canvas_;
    std::vector<SDL_Vertex> vertices_;
    SDL_Texture* atlas_ = nullptr;
    int size_ = 0;
    std::unordered_map<std::string, Region> regions_;
    int x_ = 0;  // shelf packing: the next free spot and the current shelf's height
    int y_ = 0;
    int shelf_ = 0;
    bool full_ = false;
    bool failed_ = false;
};

}  // namespace hg::sdl
