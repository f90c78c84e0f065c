#include "platform/sdl/sprite_cache.hpp"

#include <algorithm>
#include <cmath>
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
    for (Page& p : pages_) SDL_DestroyTexture(p.texture);
}

void SpriteCache::target(SDL_Texture* texture) {
    if (SDL_GetRenderTarget(renderer_) == texture) return;
    SDL_SetRenderTarget(renderer_, texture);
    ++switches_;
}

bool SpriteCache::addPage() {
    if (size_ == 0) {
        SDL_RendererInfo info;
        size_ = 2048;
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
            size_ = std::min({size_, info.max_texture_width, info.max_texture_height});
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, nativeFormat(renderer_), SDL_TEXTUREACCESS_TARGET, size_, size_);
    // A renderer without render targets draws every figure itself; one without custom
    // blending (the software renderer) blends the premultiplied drawings as they are,
    // which only darkens their soft edges a little.
    if (!t) {
        failed_ = pages_.empty();
        return false;
    }
    blendPremultiplied(t);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // figures scale and turn smoothly
    pages_.push_back({t});
    clearPage(static_cast<int>(pages_.size()) - 1);
    return true;
}

void SpriteCache::clearPage(int index) {
    Page& p = pages_[static_cast<std::size_t>(index)];
    target(p.texture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    p.x = p.y = p.shelf = 0;
    std::erase_if(regions_, [&](const auto& r) { return r.second.pageIndex == index; });
}

// Room for a drawing: on the newest page, on a new one, or on the page used longest
// ago, started over. Never on a page drawn from or baked into this frame.
bool SpriteCache::place(int tw, int th, int& pageIndex, SDL_Rect& area) {
    if (pages_.empty() && !addPage()) return false;
    if (tw > size_ || th > size_) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!pages_.empty()) {
            Page& p = pages_.back();
            if (p.x + tw > size_) {
                p.x = 0;
                p.y += p.shelf + kGutter;
                p.shelf = 0;
            }
            if (p.y + th <= size_) {
                area = {p.x, p.y, tw, th};
                p.x += tw + kGutter;
                p.shelf = std::max(p.shelf, th);
                p.used = frame_;
                pageIndex = static_cast<int>(pages_.size()) - 1;
                return true;
            }
        }
        if (static_cast<int>(pages_.size()) < kPages) {
            if (!addPage()) return false;
            continue;
        }
        // All pages are full: the oldest starts over and becomes the newest.
        const auto oldest = std::min_element(pages_.begin(), pages_.end(), [](const Page& a, const Page& b) { return a.used < b.used; });
        if (oldest->used == frame_) return false;
        const int index = static_cast<int>(oldest - pages_.begin());
        clearPage(index);
        std::rotate(pages_.begin() + index, pages_.begin() + index + 1, pages_.end());
        for (auto& [key, r] : regions_) {
            if (r.pageIndex > index) --r.pageIndex;
        }
    }
    return false;
}

void SpriteCache::beginFrame() {
    ++frame_;
    if (pending_.empty() || failed_) {
        pending_.clear();
        pendingKeys_.clear();
        return;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    for (const Pending& n : pending_) {
        const int tw = static_cast<int>(std::ceil(static_cast<float>(n.w) * (1.0f + 2.0f * kPad)));
        const int th = static_cast<int>(std::ceil(static_cast<float>(n.h) * (1.0f + 2.0f * kPad)));
        int index = 0;
        SDL_Rect area{};
        if (!place(tw, th, index, area)) break;
        SDL_Texture* page = pages_[static_cast<std::size_t>(index)].texture;
        target(page);
        SDL_RenderSetClipRect(renderer_, &area);
        canvas_.resetEffects();
        canvas_.setTransform({{static_cast<float>(n.w), 0},
                              {0, -static_cast<float>(n.h)},
                              {static_cast<float>(area.x) + static_cast<float>(tw) * 0.5f, static_cast<float>(area.y) + static_cast<float>(th) * 0.5f}});
        if (n.figure->traits.shadow) drawShadow(canvas_, false);
        n.figure->draw(canvas_, withAlpha(n.color, 1.0f), n.look);
        const SDL_Rect drawn = reachOf(canvas_, area);
        drawCanvas(renderer_, canvas_, vertices_);
        SDL_RenderSetClipRect(renderer_, nullptr);
        const float s = static_cast<float>(size_);
        regions_[n.key] = {page, area, drawn,
                           {static_cast<float>(area.x) / s, static_cast<float>(area.y) / s, static_cast<float>(tw) / s, static_cast<float>(th) / s},
                           static_cast<float>(tw), static_cast<float>(th), index};
    }
    target(previous);
    pending_.clear();
    pendingKeys_.clear();
}

const SpriteCache::Region* SpriteCache::get(const Figure& figure, Color color, Vec2 boxPx, const Look& look) {
    if (failed_ || boxPx.x < 2.0f || boxPx.y < 2.0f || boxPx.x > kMaxPx || boxPx.y > kMaxPx) return nullptr;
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
    const int shot = look.shot >= 0.0f && look.shot < kShotShows ? static_cast<int>(look.shot / 0.025f) : -1;
    if (shot >= 0) q.shot = (static_cast<float>(shot) + 0.5f) * 0.025f;
    // An attack holds the figure's idle motion: every attack pose times every idle step
    // would be more drawings than a crowd's atlas holds.
    const int second = figure.traits.idles && attack < 0 ? bucket(look.time, 1.0f, kSecondSteps) : 0;
    q.time = static_cast<float>(second) / kSecondSteps;

    const auto byte = [](float v) { return static_cast<std::uint64_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // 8 bits for each colour channel, 10 for each side (at most kMaxPx), 2 for the seed, 1 for
    // moving and 4 for each step; the attack and the shot step one up, so that none is 0.
    const auto field = [](int v) { return static_cast<std::uint64_t>(v); };
    const Key key{&figure, byte(color.r) | byte(color.g) << 8 | byte(color.b) << 16 | field(w) << 24 | field(h) << 34 |
                               field(seed) << 44 | field(walk) << 46 | field(static_cast<int>(q.moving)) << 50 | field(attack + 1) << 51 |
                               field(shot + 1) << 55 | field(second) << 59};
    if (const auto it = regions_.find(key); it != regions_.end()) {
        pages_[static_cast<std::size_t>(it->second.pageIndex)].used = frame_;
        return &it->second;
    }
    if (pendingKeys_.insert(key).second) pending_.push_back({key, &figure, color, w, h, q});
    return nullptr;
}

}  // namespace hg::sdl
