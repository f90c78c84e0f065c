#include "platform/sdl/sprite_cache.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/sdl/canvas_sdl.hpp"

namespace hg::sdl {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr int kWalkSteps = 12;
constexpr int kAttackSteps = 8;
constexpr int kSecondSteps = 12;
constexpr float kMaxPx = 320.0f;  // larger figures are drawn directly
constexpr int kGutter = 2;        // pixels between drawings, so filtering never bleeds across

int bucket(float value, float period, int steps) {
    const float f = value / period - std::floor(value / period);
    return static_cast<int>(f * static_cast<float>(steps)) % steps;
}

}  // namespace

SpriteCache::~SpriteCache() {
    if (atlas_) SDL_DestroyTexture(atlas_);
}

bool SpriteCache::makeAtlas() {
    SDL_RendererInfo info;
    size_ = 2048;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
        size_ = std::min({size_, info.max_texture_width, info.max_texture_height});
    atlas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, size_, size_);
    const SDL_BlendMode premultiplied =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // A renderer without render targets draws every figure itself; one without custom
    // blending (the software renderer) blends the premultiplied drawings as they are,
    // which only darkens their soft edges a little.
    if (!atlas_ || (SDL_SetTextureBlendMode(atlas_, premultiplied) != 0 && SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND) != 0)) {
        failed_ = true;
        return false;
    }
    SDL_SetTextureScaleMode(atlas_, SDL_ScaleModeLinear);  // figures scale and turn smoothly
    full_ = true;  // cleared at the first beginFrame
    return true;
}

void SpriteCache::beginFrame() {
    if (!full_ || failed_) return;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, atlas_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
    regions_.clear();
    x_ = y_ = shelf_ = 0;
    full_ = false;
}

const SpriteCache::Region* SpriteCache::get(const std::string& shape, const Figure& figure, Color color, Vec2 boxPx, const Look& look) {
    if (failed_ || boxPx.x < 2.0f || boxPx.y < 2.0f || boxPx.x > kMaxPx || boxPx.y > kMaxPx) return nullptr;
    if (!atlas_ && !makeAtlas()) return nullptr;
    const int w = static_cast<int>(std::lround(boxPx.x / 2.0f)) * 2;
    const int h = static_cast<int>(std::lround(boxPx.y / 2.0f)) * 2;
    // The pose as the cache keeps it: only what these figures' drawings read.
    Look q;
    q.aspect = static_cast<float>(w) / static_cast<float>(h);
    const int seed = static_cast<int>(look.seed * 4.0f) % 4;
    q.seed = (static_cast<float>(seed) + 0.5f) / 4.0f;
    const int walk = bucket(look.walk, kTau, kWalkSteps);
    q.walk = static_cast<float>(walk) * kTau / kWalkSteps;
    q.moving = look.moving >= 0.5f ? 1.0f : 0.0f;
    const int attack = look.attack >= 0.0f ? bucket(look.attack, kAttackCycle, kAttackSteps) : -1;
    if (attack >= 0) q.attack = (static_cast<float>(attack) + 0.5f) * kAttackCycle / kAttackSteps;
    const int shot = look.shot >= 0.0f && look.shot < 0.15f ? static_cast<int>(look.shot / 0.025f) : -1;
    if (shot >= 0) q.shot = (static_cast<float>(shot) + 0.5f) * 0.025f;
    const int second = figure.traits.idles ? bucket(look.time, 1.0f, kSecondSteps) : 0;
    q.time = static_cast<float>(second) / kSecondSteps;

    const auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char key[160];
    std::snprintf(key, sizeof key, "%s/%02x%02x%02x/%dx%d/%d/%d/%d/%d/%d/%d", shape.c_str(), byte(color.r), byte(color.g), byte(color.b), w,
                  h, seed, walk, static_cast<int>(q.moving), attack, shot, second);
    if (const auto it = regions_.find(key); it != regions_.end()) return &it->second;
    if (full_) return nullptr;

    const int tw = static_cast<int>(std::ceil(static_cast<float>(w) * (1.0f + 2.0f * kPad)));
    const int th = static_cast<int>(std::ceil(static_cast<float>(h) * (1.0f + 2.0f * kPad)));
    if (x_ + tw > size_) {
        x_ = 0;
        y_ += shelf_ + kGutter;
        shelf_ = 0;
    }
    if (y_ + th > size_ || tw > size_) {
        full_ = true;
        return nullptr;
    }
    const SDL_Rect area{x_, y_, tw, th};
    x_ += tw + kGutter;
    shelf_ = std::max(shelf_, th);

    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, atlas_);
    SDL_RenderSetClipRect(renderer_, &area);
    canvas_.resetEffects();
    canvas_.setTransform({{static_cast<float>(w), 0},
                          {0, -static_cast<float>(h)},
                          {static_cast<float>(area.x) + static_cast<float>(tw) * 0.5f, static_cast<float>(area.y) + static_cast<float>(th) * 0.5f}});
    if (figure.traits.shadow) drawShadow(canvas_, false);
    figure.draw(canvas_, withAlpha(color, 1.0f), q);
    drawCanvas(renderer_, canvas_, vertices_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, previous);

    const float s = static_cast<float>(size_);
    Region r{{static_cast<float>(area.x) / s, static_cast<float>(area.y) / s, static_cast<float>(tw) / s, static_cast<float>(th) / s},
             static_cast<float>(tw), static_cast<float>(th)};
    return &regions_.emplace(key, r).first->second;
}

}  // namespace hg::sdl
