/*
 * Draws the game's frame through SDL: ground, world figures, side margins, then UI, with toasts,
 * an ad card and a purchase sheet as separate calls. Shapes are traced on canvas_ and wait there
 * until flush, while textures are copied straight to the renderer, so code that mixes the two
 * flushes at each change to keep the drawing order. Drawings that hold still are baked into
 * textures under a key of their look and traced live while that key changes. frame_, advanced at
 * the start of draw, decides what counts as seen last frame and which kept textures are dropped.
 */
#include "platform/sdl/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/loading/data_file.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "platform/sdl/canvas_sdl.hpp"

namespace hg::sdl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kShake = 0.12f;  // world units the camera shake moves the view at its start

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Scatters the handle's bits with wrapping unsigned products and takes the remainder by 10007,
// which gives a value from 0 up to, but not including, 1. The same handle gives the same seed in
// each frame, so a figure's variation holds still without being stored.
float seedOf(Handle h) {
    const std::uint32_t x = (h.index * 2654435761u) ^ (h.generation * 40503u);
    return static_cast<float>(x % 10007u) / 10007.0f;
}

// The fractional part of a large sine, as a cheap repeatable noise. It depends only on the cell
// and on k, so the ground comes out the same whether it is drawn into its texture or straight into
// the frame; a different k gives the same cell another value.
float hash2(int x, int y, int k) {
    const float v = std::sin(static_cast<float>(x) * 127.1f + static_cast<float>(y) * 311.7f + static_cast<float>(k) * 74.7f) * 43758.547f;
    return v - std::floor(v);
}

// The pixels that the part [lo, hi] of a box's local space covers, and the soft fringe beyond.
SDL_Rect coverOf(const Affine& box, Vec2 lo, Vec2 hi) {
    // The bounds begin at the box's origin, so the rect takes in that point even when the part
    // lies to one side of it, as a shadow's does. Taking the least and greatest of four corners
    // also handles an axis that points up the screen, where lo and hi change places.
    float x0 = box.o.x, x1 = box.o.x, y0 = box.o.y, y1 = box.o.y;
    for (const Vec2 k : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) {
        const Vec2 p = box.apply(k);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    constexpr int kFringe = 2;
    // Rounded outwards, then widened by the fringe on both sides. Corners from 0.5 to 100.5 give a
    // left edge of 0 - 2 = -2 and a width of 101 + 2 + 2 = 105.
    const int ax = static_cast<int>(std::floor(x0)) - kFringe;
    const int ay = static_cast<int>(std::floor(y0)) - kFringe;
    return {ax, ay, static_cast<int>(std::ceil(x1)) + kFringe - ax, static_cast<int>(std::ceil(y1)) + kFringe - ay};
}

// floor and not a cast, so a place left of or above the screen also gives a positive fraction:
// -0.25 gives 0.75.
Vec2 belowWhole(Vec2 p) { return {p.x - std::floor(p.x), p.y - std::floor(p.y)}; }

}  // namespace

// Leaves a usable renderer even when text fails: the reason goes into `error`, fontOk_ is not set,
// and drawText then returns at once while shapes and figures still draw. The font file is mapped
// once here and shared by the sizes opened later.
Renderer::Renderer(SDL_Renderer* renderer, const Figures& figures, const std::string& fontPath, std::string& error)
    : renderer_(renderer), figures_(figures), fontPath_(fontPath), sprites_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // The name is read only after the query succeeds, since info is not initialised before it. The
    // software renderer gets plain sprite copies and may bake at once; other renderers get
    // triangle batches and wait until a drawing has held still.
    copiesSprites_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::string(info.name) == "software";
    targetsStall_ = !copiesSprites_;
    if (TTF_Init() != 0) {
        error = std::string("no text: ") + TTF_GetError();
        return;
    }
    try {
        fontFile_ = std::make_unique<MappedFile>(fontPath_);
    } catch (const DataFileError& e) {
        error = std::string("no text: the font ") + e.what();
        return;
    }
    // The probe is the first size kept: opened as every other size is, lines centred.
    if (font(24)) {
        fontOk_ = true;
    } else {
        error = "no text: the font " + fontPath_ + " cannot be opened (" + TTF_GetError() + ")";
    }
}

// Textures belong to the SDL renderer, which is not destroyed here, so its owner must keep it
// alive until this has run. Fonts are closed before TTF_Quit, and also before fontFile_ goes, as
// members are destroyed after this body and an open font still reads from that memory.
Renderer::~Renderer() {
    if (ground_) SDL_DestroyTexture(ground_);
    for (auto& [handle, kept] : panels_)
        if (kept.texture) SDL_DestroyTexture(kept.texture);
    for (auto* held : {&held_, &pictures_})
        for (auto& [handle, kept] : *held)
            if (kept.texture) SDL_DestroyTexture(kept.texture);
    for (auto& [handle, kept] : shadows_)
        if (kept.texture) SDL_DestroyTexture(kept.texture);
    for (auto& [key, t] : texts_) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        SDL_FreeSurface(t.glyphs);
    }
    for (auto& [key, t] : inked_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
    if (TTF_WasInit()) TTF_Quit();
}

// Gives the object's slot, found by handle index, and restarts its age when it is new to the slot
// or missed a frame. Last drawn in frame 10, it keeps its age in frame 11 (10 + 1 is not below 11)
// and starts afresh in frame 12. firstSeen is in the caller's clock, game time for the world and
// unscaled time for the UI. The resize can move the slots, so don't hold the reference over
// another call.
Renderer::Memory& Renderer::memoryOf(const GameObject& object, double now) {
    const Handle h = object.handle();
    if (h.index >= memory_.size()) memory_.resize(h.index + 1);
    Memory& m = memory_[h.index];
    if (m.generation != h.generation || m.frame == 0 || m.frame + 1 < frame_) {
        m.generation = h.generation;
        m.firstSeen = now;
    }
    m.frame = frame_;
    return m;
}

// Traced shapes reach the renderer here. Code about to copy a texture or change the render target
// calls this first; otherwise shapes traced earlier would land on top of the copy or in the wrong
// target.
void Renderer::flush() { trianglesDrawn_ += drawCanvas(renderer_, canvas_, vertices_); }

void Renderer::draw(const Engine& engine) {
    // Advanced before anything is drawn, because memoryOf, drawKept and the text caches stamp
    // their entries with it and the clean-up at the end compares those stamps.
    ++frame_;
    const double now = engine.gameTime();
    const GameObject* cam = engine.mainCamera();
    const Color bg = cam ? cam->camera->background : Color{0.1f, 0.1f, 0.12f, 1.0f};

    // The world as the camera sees it: an affine map from world units to pixels.
    const Vec2 o = engine.worldToScreen({0, 0, 0});
    // The axes are found by projecting one unit along x and y and taking away the projected
    // origin, so a and b are pixels per world unit. With the origin at (360, 640) and (1, 0) at
    // (440, 640), a is (80, 0).
    const Affine steady{engine.worldToScreen({1, 0, 0}) - o, engine.worldToScreen({0, 1, 0}) - o, o};
    Vec2 shake{};
    if (cam && cam->animator) {
        const float since = secondsShowing(*cam->animator, Show::Shake, Clock::Game, now);
        // The shake lasts half a second and fades evenly: 0.12 units at its start, 0.06 after 0.25
        // s, none at 0.5 s. Scaling by the view's axes turns it into pixels, and the two unlike
        // frequencies keep the view from swinging along one line.
        if (since >= 0.0f && since < 0.5f) {
            const float amp = kShake * (1.0f - since / 0.5f);
            shake = steady.a * (amp * std::sin(since * 71.0f)) + steady.b * (amp * std::cos(since * 53.0f));
        }
    }
    Affine view = steady;
    view.o = view.o + shake;
    canvas_.resetEffects();
    sprites_.beginFrame();
    drawBackground(engine, steady, shake, bg);
    drawWorld(engine, view);
    flush();
    // The margins go over the finished world to hide what sticks out beside the column, and the UI
    // comes after them so that they don't cover it.
    if (cam) drawMargins(engine, cam->camera->margin);
    drawUi(engine, shake);

    // Runs after the drawing, when whatever was used carries this frame's stamp. An object hidden
    // for a single frame therefore loses its kept textures and has them made again when it
    // returns.
    dropUndrawn(panels_);
    dropUndrawn(held_);
    dropUndrawn(pictures_);
    dropUndrawn(shadows_);
    // Texts not drawn for a few seconds (old score values) give their textures back.
    std::erase_if(texts_, [&](auto& t) {
        // A text last used in frame 100 stays through frame 399 and goes in frame 400, five
        // seconds at 60 frames a second. Texture and glyph surface are freed here because erasing
        // the entry frees neither.
        if (t.second.used + 300 > frame_) return false;
        if (t.second.texture) SDL_DestroyTexture(t.second.texture);
        SDL_FreeSurface(t.second.glyphs);
        return true;
    });
    std::erase_if(inked_, [&](auto& t) {
        if (t.second.used + 300 > frame_) return false;
        if (t.second.texture) SDL_DestroyTexture(t.second.texture);
        return true;
    });
}

// The ground is drawn once into a texture a little larger than the screen (the
// camera shake moves it within that margin) and drawn again only when the camera
// or the screen changes; where drawing into a texture stalls the frame, a new
// ground waits for a frame it held still, and is drawn directly until then.
void Renderer::drawBackground(const Engine& engine, const Affine& steady, Vec2 shake, Color bg) {
    const Vec2 screen = engine.screenSize();
    // The farthest the shake can carry the picture along either screen axis, rounded up, with two
    // pixels to spare for rounding. At 80 pixels a unit that is ceil(9.6) + 2 = 12, so a 720 by
    // 1280 screen gets a texture of 744 by 1304.
    const float margin = std::ceil(kShake * std::max(std::abs(steady.a.x) + std::abs(steady.b.x), std::abs(steady.a.y) + std::abs(steady.b.y))) + 2.0f;
    const Ground key{steady, screen, bg};
    const int tw = static_cast<int>(screen.x + 2.0f * margin);
    const int th = static_cast<int>(screen.y + 2.0f * margin);
    // Compared before lastGround_ takes the new key; the other way round each ground would seem to
    // have held still. The key leaves the shake out, so a shaking camera doesn't cause a new
    // ground.
    const bool heldStill = lastGround_ && *lastGround_ == key;
    lastGround_ = key;
    if ((heldStill || !targetsStall_) && !(ground_ && key == groundKey_)) {
        if (ground_) SDL_DestroyTexture(ground_);
        ground_ = SDL_CreateTexture(renderer_, nativeFormat(renderer_), SDL_TEXTUREACCESS_TARGET, tw, th);
        if (ground_) {
            SDL_SetTextureBlendMode(ground_, SDL_BLENDMODE_NONE);
            SDL_SetRenderTarget(renderer_, ground_);
            SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255), static_cast<Uint8>(bg.b * 255), 255);
            SDL_RenderClear(renderer_);
            // The ground goes in without shake and moved by the margin, so the screen's corner
            // lies at (margin, margin) in the texture. The copy below takes the margin off again
            // and adds the shake.
            Affine inTexture = steady;
            inTexture.o = inTexture.o + Vec2{margin, margin};
            drawGround(engine, inTexture, bg);
            flush();
            // Back to the screen after the flush, as shapes still waiting on the canvas would
            // otherwise be drawn into the frame and be lacking from the texture.
            SDL_SetRenderTarget(renderer_, nullptr);
            groundKey_ = key;
        }
    }
    // Also the way taken when the texture could not be made: ground_ is then null and the frame
    // gets its clear and its ground here, with the shake in the view itself.
    if (!ground_ || !(key == groundKey_)) {
        // New where textures stall the frame, or no render targets: the ground is drawn in the frame.
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255), static_cast<Uint8>(bg.b * 255), 255);
        SDL_RenderClear(renderer_);
        Affine view = steady;
        view.o = view.o + shake;
        drawGround(engine, view, bg);
        return;
    }
    // The ground covers the whole screen: it is the frame's clear, in one copy.
    const SDL_FRect dst{std::round(shake.x - margin), std::round(shake.y - margin), static_cast<float>(tw), static_cast<float>(th)};
    // Rounded to whole pixels so the copy isn't resampled. With a margin of 12 and a shake of 3.4
    // the left edge goes to round(-8.6) = -9, and the texture's column 12 lands on screen column
    // 3.
    SDL_RenderCopyF(renderer_, ground_, nullptr, &dst);
}

// Beside the field's column, on screens wider than the reference, the world the
// camera also sees (zombies entering, the ground beyond) is covered.
void Renderer::drawMargins(const Engine& engine, Color margin) {
    const Vec2 screen = engine.screenSize();
    float x, y, w, h;
    engine.safeArea(x, y, w, h);
    // No room beside the column: the field fills the screen's width and there is nothing to cover.
    if (x <= 0.0f) return;
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(margin.r * 255), static_cast<Uint8>(margin.g * 255), static_cast<Uint8>(margin.b * 255),
                           static_cast<Uint8>(margin.a * 255));
    // The inner edges are rounded towards the column, so a half-covered pixel column shows no
    // strip of world. With x = 139.5 and w = 720 the left bar is 140 wide and the right one starts
    // at 859.
    const SDL_FRect sides[2] = {{0.0f, 0.0f, std::ceil(x), screen.y}, {std::floor(x + w), 0.0f, screen.x - std::floor(x + w), screen.y}};
    SDL_RenderFillRectsF(renderer_, sides, 2);
}

// Grass tufts, pebbles and soft patches fixed to the world grid, so the ground
// reads as ground and moves with the camera.
void Renderer::drawGround(const Engine& engine, const Affine& view, Color bg) {
    const Vec2 screen = engine.screenSize();
    // The corners are put in order by min and max, since world y runs up while screen y runs down.
    // One more cell on each side covers the shake, which moves the view by at most 0.12 units
    // along each axis.
    const Vec3 a = engine.screenToWorld({0, 0});
    const Vec3 b = engine.screenToWorld(screen);
    // Counted in doubles before anything becomes an int: a view of a million units would
    // overflow an int's product (and its corners an int) and pass the cap.
    const double fx0 = std::floor(std::min(a.x, b.x)) - 1.0;
    const double fx1 = std::ceil(std::max(a.x, b.x)) + 1.0;
    const double fy0 = std::floor(std::min(a.y, b.y)) - 1.0;
    const double fy1 = std::ceil(std::max(a.y, b.y)) + 1.0;
    // Written as a negated <= so that a NaN is turned away too. A view of 9 by 16 units centred on
    // the origin spans 12 by 18 with its extra cells, 216 in all and far below the cap; past the
    // cap the ground stays the plain background colour.
    if (!((fx1 - fx0) * (fy1 - fy0) <= 4000.0) || std::abs(fx0) > 1e6 || std::abs(fy0) > 1e6) return;
    const int x0 = static_cast<int>(fx0);
    const int x1 = static_cast<int>(fx1);
    const int y0 = static_cast<int>(fy0);
    const int y1 = static_cast<int>(fy1);
    canvas_.setTransform(view);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // One cell in nine carries a patch; the remainder test also holds for negative cells,
            // as -3 % 3 is 0. The patches have a loop of their own so that they lie under the
            // tufts and pebbles of neighbouring cells.
            if (x % 3 == 0 && y % 3 == 0) {
                const bool light = hash2(x, y, 5) < 0.5f;
                canvas_.ellipse({static_cast<float>(x) + hash2(x, y, 6), static_cast<float>(y) + hash2(x, y, 7)},
                                {1.6f + hash2(x, y, 8), 1.2f + hash2(x, y, 9)}, withAlpha(shade(bg, light ? 1.1f : 0.88f), 0.22f));
            }
        }
    }
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float h = hash2(x, y, 0);
            const Vec2 at{static_cast<float>(x) + hash2(x, y, 1), static_cast<float>(y) + hash2(x, y, 2)};
            // One value picks what the cell holds: below 0.45 a tuft, from there to 0.6 a pebble,
            // otherwise nothing, so about two cells in five stay bare.
            if (h < 0.45f) {
                const Color grass = withAlpha(shade(bg, 1.25f + 0.15f * hash2(x, y, 3)), 0.7f);
                for (int k = -1; k <= 1; ++k) {
                    const float kx = static_cast<float>(k);
                    // Three blades whose feet stand 0.05 apart and whose tips stand 0.09 apart, so
                    // the tuft fans out. The y of the tip is added, as the view maps world y,
                    // which runs up.
                    canvas_.triangle({at.x + kx * 0.05f - 0.025f, at.y}, {at.x + kx * 0.05f + 0.025f, at.y},
                                     {at.x + kx * 0.09f, at.y + 0.12f + 0.05f * hash2(x, y, 4 + k)}, grass);
                }
            } else if (h < 0.6f) {
                canvas_.ellipse(at, {0.07f, 0.045f}, withAlpha(shade(bg, 0.7f), 0.8f));
                canvas_.ellipse({at.x - 0.015f, at.y + 0.012f}, {0.035f, 0.02f}, withAlpha(shade(bg, 1.3f), 0.5f));
            }
        }
    }
}

// Works in passes: collect and sort the visible sprites, work out each one's pose, draw shadows,
// then draw the figures. The poses are kept in `placed` because both drawing passes need them and
// a shadow must be down before the first figure.
void Renderer::drawWorld(const Engine& engine, const Affine& view) {
    const Scene& scene = engine.scene();
    const double now = engine.gameTime();
    const float gameTime = static_cast<float>(now);
    drawables_.clear();
    std::size_t order = 0;
    for (Handle h : scene.objects()) {
        const GameObject* o = scene.get(h);
        // Counted before the skip, so it is the object's place in the scene's list whether or not
        // its neighbours are visible.
        ++order;
        if (!o || o->isTemplate() || !o->sprite || !o->sprite->visible || !o->activeInHierarchy()) continue;
        drawables_.push_back({o, o->sprite->layer, o->position().z, order});
    }
    // Lower layers first, then larger z first so that nearer things cover farther ones, then scene
    // order. That last rule keeps sprites at equal depth from changing places between frames.
    std::stable_sort(drawables_.begin(), drawables_.end(), [](const Drawable& a, const Drawable& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.z != b.z) return a.z > b.z;
        return a.order < b.order;
    });

    struct Placed {
        const GameObject* object;
        const Figure* figure;  // null: a plain box
        Look look;
        Pose pose;
        Vec2 size;
        const SpriteCache::Region* sprite = nullptr;  // drawn from the atlas
    };
    std::vector<Placed> placed;
    placed.reserve(drawables_.size());
    for (const Drawable& d : drawables_) {
        const GameObject& o = *d.object;
        const SpritePart& s = *o.sprite;
        // Asked for before the faded-out test below, so an object that is invisible for a while
        // still counts as seen and its age runs on.
        Memory& m = memoryOf(o, now);
        const Vec2 scale = o.localScale();
        const Vec2 size{s.size.x * scale.x, s.size.y * scale.y};
        Look l;
        l.time = gameTime;
        l.seed = seedOf(o.handle());
        // Falls back to 1 for a box with next to no height, where the division would give an
        // enormous or infinite value.
        l.aspect = std::abs(size.y) > 1e-4f ? std::abs(size.x / size.y) : 1.0f;
        l.age = static_cast<float>(now - m.firstSeen);
        if (o.body && o.body->body) {
            const float speed = o.velocity().length();
            // Reaches 1 at a quarter of a unit per second, so even a slow figure counts as fully
            // moving. The walk's rate rises from 5 at rest to 14 at speed 3 and beyond, and the
            // seed shifts each figure's phase so that a crowd doesn't step in time.
            l.moving = clamp01(speed / 0.25f);
            l.walk = gameTime * (5.0f + 3.0f * std::min(speed, 3.0f)) + l.seed * 2.0f * kPi;
        }
        const Figure* figure = figures_.find(s.shape);
        Pose p;
        if (o.animator) animate(*o.animator, Clock::Game, now, size, l, p);
        // Multiplied onto the scale the animation has set. The figure starts at 0.4 of its size,
        // has 0.7 at 0.075 s and its full size from 0.15 s.
        if (figure && figure->traits.growsIn && l.age < 0.15f) p.scale = p.scale * (0.4f + 0.6f * l.age / 0.15f);
        if (s.color.a * p.alpha * 255.0f < 0.5f) continue;  // faded out: nothing would show
        placed.push_back({&o, figure, l, p, size, nullptr});
    }

    // Figures from the atlas carry their shadow; the other grounded figures' shadows go first,
    // so no shadow falls on another figure.
    for (Placed& pl : placed) {
        const GameObject& o = *pl.object;
        if (!pl.figure) continue;
        // A flash or a burst keeps a figure out of the atlas: the copy is coloured by multiplying,
        // which can darken a picture but not whiten it or change its shape. Where get returns null
        // the figure is traced live as well. The region pointers are held until the second pass,
        // so later calls to get must leave them valid.
        const FigureTraits& traits = pl.figure->traits;
        // The camera neither rotates nor skews: a box in the world is a box of pixels.
        if (traits.cached && pl.pose.flash <= 0.0f && pl.look.burst < 0.0f)
            pl.sprite = sprites_.get(*pl.figure, o.sprite->color,
                                     {std::abs(view.a.x * pl.size.x), std::abs(view.b.y * pl.size.y)}, pl.look);
        if (!traits.shadow || pl.sprite) continue;
        const Vec3 pos = o.position();
        // Placed without the pose's offset, turn or scale: the shadow stays on the ground under a
        // figure that hops, and is only told that the figure is lifted.
        canvas_.setTransform(view.then(Affine::translate({pos.x, pos.y})).then(Affine::scale(pl.size)));
        canvas_.resetEffects();
        canvas_.setAlpha(o.sprite->color.a * pl.pose.alpha);
        if (traits.held)
            drawShadowOf(o, canvas_.transform(), o.sprite->color.a * pl.pose.alpha, pl.pose.offset.y > 0.0f);
        else
            drawShadow(canvas_, pl.pose.offset.y > 0.0f);
    }
    // Keeps the sorted order across two queues. An atlas figure flushes the canvas before it adds
    // its quad, and a traced figure flushes the quads before it touches the canvas, so one of the
    // two is empty whenever the other grows.
    for (const Placed& pl : placed) {
        const GameObject& o = *pl.object;
        const SpritePart& s = *o.sprite;
        const Vec3 pos = o.position();
        if (const SpriteCache::Region* r = pl.sprite) {
            flush();
            const Vec2 c = view.apply({pos.x + pl.pose.offset.x, pos.y + pl.pose.offset.y});
            const float a = clamp01(s.color.a * pl.pose.alpha);
            // The atlas colours are premultiplied, so the fade has to scale colour as well as
            // alpha. With alpha 0.5, grey 0.5 and a white tint, dark is 0.5 * 0.8 = 0.4 and the
            // copy is tinted 102, 102, 102 with alpha 128.
            const float dark = a * (1.0f - 0.4f * pl.pose.grey);  // premultiplied: colour fades with alpha
            const auto byte = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); };
            const Color& t = pl.pose.tint;
            const SDL_Color tint{byte(dark * t.r), byte(dark * t.g), byte(dark * t.b), byte(a)};
            if (copiesSprites_) {
                // Drawn as a plain copy: the software renderer blits a rect far faster than it fills two triangles.
                const float w = r->w * pl.pose.scale.x;
                const float h = r->h * pl.pose.scale.y;
                // Size and corner are rounded so that an unscaled sprite falls exactly on pixels
                // and meets the test for the straight copy below.
                const SDL_FRect dst{std::round(c.x - w * 0.5f), std::round(c.y - h * 0.5f), std::round(w), std::round(h)};
                // A tint of full white keeps the blit on SDL's fast path, which any tint leaves.
                SDL_SetTextureColorMod(r->page, tint.r, tint.g, tint.b);
                SDL_SetTextureAlphaMod(r->page, tint.a);
                const double angle = o.rotation() + pl.pose.turn;
                if (angle == 0.0 && dst.w == r->w && dst.h == r->h) {
                    // At its own size only the part the drawing reaches is copied: the clear
                    // margin (its padding) costs a blit a read of every pixel for nothing.
                    const SDL_Rect at{static_cast<int>(dst.x) + r->drawn.x - r->px.x, static_cast<int>(dst.y) + r->drawn.y - r->px.y,
                                      r->drawn.w, r->drawn.h};
                    // The drawn part keeps its distance from the region's corner: a region at 100
                    // with its drawing at 104, placed at 50, is copied to 54.
                    SDL_RenderCopy(renderer_, r->page, &r->drawn, &at);
                } else if (angle == 0.0)
                    SDL_RenderCopyF(renderer_, r->page, &r->px, &dst);
                else
                    SDL_RenderCopyExF(renderer_, r->page, &r->px, &dst, -angle, nullptr, SDL_FLIP_NONE);
                continue;
            }
            // A batch can hold quads of one texture only, so the waiting ones go out before
            // atlasPage_ changes.
            if (r->page != atlasPage_) flushAtlas();
            atlasPage_ = r->page;
            // Built directly in pixels, where y runs down, so the turn is negated; the traced
            // figures below rotate in world units and let the view turn y over.
            const Affine quad = Affine::translate(c)
                                    .then(Affine::rotate(-(o.rotation() + pl.pose.turn)))
                                    .then(Affine::scale({r->w * pl.pose.scale.x, r->h * pl.pose.scale.y}));
            // The indices count from the corners already waiting. The second quad of a batch
            // starts at 4 and adds 4, 5, 6 and 4, 6, 7, two triangles that share a diagonal.
            const int base = static_cast<int>(atlasQuads_.size());
            const Vec2 corner[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            for (const Vec2& k : corner) {
                const Vec2 p = quad.apply(k);
                atlasQuads_.push_back({{p.x, p.y}, tint, {r->uv.x + (k.x + 0.5f) * r->uv.w, r->uv.y + (k.y + 0.5f) * r->uv.h}});
            }
            atlasIndices_.insert(atlasIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            continue;
        }
        flushAtlas();
        const Affine place = view.then(Affine::translate({pos.x + pl.pose.offset.x, pos.y + pl.pose.offset.y}))
                                 .then(Affine::rotate(o.rotation() + pl.pose.turn));
        canvas_.setTransform(place.then(Affine::scale({pl.size.x * pl.pose.scale.x, pl.size.y * pl.pose.scale.y})));
        canvas_.resetEffects();
        canvas_.setAlpha(s.color.a * pl.pose.alpha);
        canvas_.setFlash(pl.pose.flash);
        canvas_.setGrey(pl.pose.grey);
        canvas_.setTint(pl.pose.tint);
        // Made opaque because the colour's alpha is already in the canvas's alpha; left in both,
        // it would be applied twice.
        const Color body = withAlpha(s.color, 1.0f);
        // A held figure goes through its kept texture, but while it bursts its look changes from
        // frame to frame and it is traced directly.
        if (pl.figure && pl.figure->traits.held && pl.look.burst < 0.0f)
            drawHeld(held_[o.handle()], *pl.figure, body, canvas_.transform(), pl.look, s.color.a * pl.pose.alpha, pl.pose.flash,
                     pl.pose.grey, pl.pose.tint);
        else if (pl.figure)
            pl.figure->draw(canvas_, body, pl.look);
        else
            canvas_.rect({0, 0}, {0.5f, 0.5f}, body);
        const Figure* blast = pl.figure && pl.figure->traits.blast ? figures_.find(pl.figure->traits.blast) : nullptr;
        if (pl.look.burst >= 0.0f && blast) {
            // The blast is a square 2.2 times the box's longer side, so a long thin figure gets a
            // round blast and not a stretched one. The effects are reset first so that the dying
            // figure's fade, flash and tint don't carry over to it.
            const float side = std::max(std::abs(pl.size.x), std::abs(pl.size.y)) * 2.2f;
            canvas_.resetEffects();
            canvas_.setTransform(view.then(Affine::translate({pos.x, pos.y})).then(Affine::scale({side, side})));
            Look over = pl.look;
            over.aspect = 1.0f;
            blast->draw(canvas_, {1.0f, 0.6f, 0.2f, 1.0f}, over);
        }
    }
    // By the rule of the two queues at most one of them still holds something here, so the order
    // of these two calls doesn't change the picture.
    flush();
    flushAtlas();
    canvas_.resetEffects();
}

// Sends the waiting quads in one call and empties both lists together, as the indices would
// otherwise point at corners that are gone. With nothing waiting it returns early, so callers
// needn't check.
void Renderer::flushAtlas() {
    if (atlasIndices_.empty()) return;
    SDL_RenderGeometry(renderer_, atlasPage_, atlasQuads_.data(), static_cast<int>(atlasQuads_.size()), atlasIndices_.data(),
                       static_cast<int>(atlasIndices_.size()));
    atlasQuads_.clear();
    atlasIndices_.clear();
}

void Renderer::drawUi(const Engine& engine, Vec2 shake) {
    const Scene& scene = engine.scene();
    const double now = engine.unscaledTime();
    const Vec2 screen = engine.screenSize();
    // Pixels per reference pixel, by the tighter side so that sizes don't outgrow the screen: 1080
    // by 1920 gives 1.5, while 1440 by 1280 gives min(2, 1) = 1.
    const float k = std::min(screen.x / 720.0f, screen.y / 1280.0f);
    std::vector<const GameObject*> items;
    for (Handle h : scene.objects()) {
        const GameObject* o = scene.get(h);
        if (o && o->ui && !o->isTemplate() && o->activeInHierarchy()) items.push_back(o);
    }
    // Stable, so elements of equal order keep their order in the scene and don't swap from frame
    // to frame.
    std::stable_sort(items.begin(), items.end(), [](const GameObject* a, const GameObject* b) { return a->ui->order < b->ui->order; });
    std::vector<const GameObject*> underFingers;
    for (const Touch& t : engine.input().touches)
        if (const GameObject* b = engine.buttonAt(t.position)) underFingers.push_back(b);

    for (const GameObject* o : items) {
        const UiPart& ui = *o->ui;
        float x, y, w, h;
        engine.uiRect(*o, x, y, w, h);
        // UI hung in the world (a boss's bar) shakes with the view it hangs in.
        if (ui.world) {
            x += shake.x;
            y += shake.y;
        }
        Memory& m = memoryOf(*o, now);
        Look l;
        l.time = static_cast<float>(now);
        l.seed = seedOf(o->handle());
        l.age = static_cast<float>(now - m.firstSeen);
        Pose p;
        if (o->animator) animate(*o->animator, Clock::Unscaled, now, {w, h}, l, p);
        const Vec2 centre{x + w * 0.5f + p.offset.x, y + h * 0.5f};
        // The scale works about the centre: a rect at x = 100, 200 wide and scaled by 1.1, becomes
        // 220 wide at x = 90.
        w *= p.scale.x;
        h *= p.scale.y;
        x = centre.x - w * 0.5f;
        y = centre.y - h * 0.5f;
        const bool pressed = ui.button && ui.interactable && std::find(underFingers.begin(), underFingers.end(), o) != underFingers.end();
        const bool disabled = ui.button && !ui.interactable;
        // Moves the rect itself, so the picture, the panel and the text go down together.
        if (pressed) y += 3.0f * k;

        canvas_.resetEffects();
        canvas_.setTransform({});
        canvas_.setAlpha(p.alpha);
        canvas_.setFlash(p.flash);
        canvas_.setGrey(disabled ? 0.85f : 0.0f);
        canvas_.setTint(p.tint);
        const Figure* picture = ui.picture.empty() ? nullptr : figures_.find(ui.picture);
        if (picture) {
            // A colour with zero alpha stands for none: a picture is then drawn with a white tint,
            // and an element without a picture gets no panel.
            Color tint = ui.color.a > 0.0f ? ui.color : Color{1, 1, 1, 1};
            if (pressed) tint = shade(tint, 0.8f);
            if (disabled) canvas_.setAlpha(p.alpha * 0.6f);
            const bool stretch = picture->traits.fillsRect;
            const float side = std::min(w, h);
            // A picture keeps a square box of the shorter side, centred in the rect, unless its
            // figure is made to fill the rect.
            const Vec2 box = stretch ? Vec2{w, h} : Vec2{side, side};
            l.aspect = box.x / std::max(1.0f, box.y);
            // Maps the figure's unit box to pixels with y turned over, as figures are drawn with y
            // running up. In the world the view does the same.
            const Affine place{{box.x, 0}, {0, -box.y}, {x + w * 0.5f, y + h * 0.5f}};
            canvas_.setTransform(place);
            if (picture->traits.held)
                drawHeld(pictures_[o->handle()], *picture, tint, place, l, disabled ? p.alpha * 0.6f : p.alpha, p.flash,
                         disabled ? 0.85f : 0.0f, p.tint);
            else
                picture->draw(canvas_, tint, l);
        } else if (ui.color.a > 0.0f) {
            Color c = pressed ? shade(ui.color, 0.8f) : ui.color;
            float fx = x, fy = y, fw = w, fh = h;
            if (ui.image && ui.fillAmount < 1.0f) {
                // A vertical fill grows from the bottom and a horizontal one from the left. A rect
                // 100 high and filled to 0.25 is drawn 25 high, starting 75 below its top.
                const float fill = clamp01(ui.fillAmount);
                if (ui.fillVertical) {
                    fh = h * fill;
                    fy = y + h - fh;
                } else {
                    fw = w * fill;
                }
            }
            if (fw > 0.5f && fh > 0.5f) {
                const bool fullWidth = w >= screen.x * 0.95f;
                float radius = fullWidth ? 0.0f : ui.button ? std::min(h * 0.3f, 22.0f * k) : std::min(16.0f * k, h * 0.25f);
                // A nearly empty bar is narrower than its usual corners, so the radius is held to
                // half the filled part in both directions.
                if (ui.image && !fullWidth) radius = std::min({radius, fw * 0.5f, fh * 0.5f});
                const PanelLook look{fx, fy, fw, fh, radius, c, ui.button, pressed, k, p.alpha, p.flash, disabled ? 0.85f : 0.0f};
                // The shapes reach their soft fringe beyond the rect, and a button's foot 5 reference pixels below it.
                constexpr int kFringe = 2;
                const int x0 = static_cast<int>(std::floor(fx)) - kFringe;
                const int y0 = static_cast<int>(std::floor(fy)) - kFringe;
                const SDL_Rect at{x0, y0, static_cast<int>(std::ceil(fx + fw)) + kFringe - x0,
                                  static_cast<int>(std::ceil(fy + fh + (ui.button ? 5.0f * k : 0.0f))) + kFringe - y0};
                drawKept(panels_[o->handle()], look, at, [&](Vec2 shift) { tracePanel(look, shift); });
            }
        }
        if (ui.text && !ui.text->empty()) {
            Color tc = ui.textColor;
            // The text is dimmed through its colour, since drawText copies textures and the
            // canvas's grey and alpha don't reach it.
            if (disabled) tc = withAlpha(mix(tc, {0.6f, 0.6f, 0.6f, 1}, 0.7f), tc.a * 0.7f);
            tc.a *= p.alpha;
            drawText(*ui.text, ui.fontSize * k * std::min(p.scale.x, p.scale.y), x, y, w, h, tc);
        }
    }
    canvas_.resetEffects();
    canvas_.setTransform({});
    flush();
}

// The panel's shapes on the canvas, as its effects (alpha, flash, grey) are set.
void Renderer::tracePanel(const PanelLook& look, Vec2 shift) {
    // `shift` is the texture's corner on the screen when the panel is baked, and zero when it is
    // traced straight into the frame.
    canvas_.setTransform(Affine::translate(Vec2{} - shift));
    const Vec2 mid{look.x + look.w * 0.5f, look.y + look.h * 0.5f};
    const Vec2 half{look.w * 0.5f, look.h * 0.5f};
    const Color c = look.color;
    // Drawn from back to front: the darker foot, the face, then a light sheen. A pressed button
    // loses its foot, so it looks pushed in.
    if (look.button && !look.pressed) canvas_.roundRect({mid.x, mid.y + 5.0f * look.k}, half, look.radius, shade(c, 0.6f));
    canvas_.roundRect(mid, half, look.radius, c);
    // Centred 0.22 of the height above the middle and reaching 0.22 each way, the sheen runs from
    // 0.06 of the height to the middle.
    if (look.button)
        canvas_.roundRect({mid.x, mid.y - look.h * 0.22f}, {half.x * 0.94f, look.h * 0.22f}, look.radius * 0.8f,
                          withAlpha(shade(c, 1.5f), 0.25f * c.a));
    canvas_.setTransform({});
}

// Splits a figure into a still part, drawn through its kept texture, and an optional moving part
// traced over it with the full look. The caller sets the canvas's effects first; the same values
// are passed in for the key, because a baked texture contains them.
void Renderer::drawHeld(Kept<HeldLook>& kept, const Figure& figure, Color color, Affine box, const Look& look, float alpha,
                        float flash, float grey, Color tint) {
    Look still = look;
    // Values that run on with the clock are fixed, or no two frames would have the same key and
    // the texture would never be reused. Time is left in while the figure shakes, and a shot
    // counts only while it shows. Anything a figure draws from its walk or age therefore belongs
    // in its moving part.
    if (still.shake <= 0.0f) still.time = 0.0f;
    still.walk = 0.0f;
    still.age = 0.0f;
    if (still.shot >= kShotShows) still.shot = -1.0f;
    const HeldLook key{&figure, color, box.a, box.b, belowWhole(box.o), still, alpha, flash, grey, tint};
    // The box reaching as far as the drawing does.
    const float reachPx = figure.traits.reach * std::min(box.a.length(), box.b.length());
    const float ex = 0.5f + reachPx / std::max(1.0f, box.a.length());
    const float ey = 0.5f + reachPx / std::max(1.0f, box.b.length());
    drawKept(kept, key, coverOf(box, {-ex, -ey}, {ex, ey}), [&](Vec2 shift) {
        canvas_.setTransform({box.a, box.b, box.o - shift});
        figure.draw(canvas_, color, still);
    });
    if (figure.traits.moving) {
        // Set again because the trace above may have left the canvas with a transform shifted for
        // the texture.
        canvas_.setTransform(box);
        figure.traits.moving(canvas_, color, look);
    }
}

// Expects the caller to have set the canvas's alpha to the value passed here, which serves only as
// part of the key. The canvas's transform may be changed on return.
void Renderer::drawShadowOf(const GameObject& object, const Affine& box, float alpha, bool lifted) {
    const ShadowLook key{box.a, box.b, belowWhole(box.o), alpha, lifted};
    // The shadow lies across the foot of the box.
    drawKept(shadows_[object.handle()], key, coverOf(box, {-0.5f, -0.6f}, {0.5f, -0.3f}), [&](Vec2 shift) {
        canvas_.setTransform({box.a, box.b, box.o - shift});
        drawShadow(canvas_, lifted);
    });
}

// Decides between the kept texture and a live trace. A drawing whose key differs from the last
// frame's is traced, so something in steady motion doesn't pay for a bake in each frame; once the
// key repeats it is baked, and later frames only copy. The trace must draw the same shapes for any
// shift, as both ways use it.
template <class Key, class Trace>
void Renderer::drawKept(Kept<Key>& kept, const Key& key, const SDL_Rect& at, Trace trace) {
    kept.frame = frame_;
    // One that held still since the last frame goes into its texture, and so does a new
    // one where drawing into a texture does not stall the frame.
    const bool drawnAlike = kept.hasLast ? kept.last == key : !targetsStall_;
    // Stored after the comparison above, which needs the key of the previous call.
    kept.last = key;
    kept.hasLast = true;
    if (drawnAlike && !(kept.hasBaked && kept.baked == key) && !keepingFailed_) {
        // A failed bake leaves hasBaked false, so the drawing falls through to the live trace and
        // still appears in this frame.
        kept.hasBaked = bake(kept.texture, at, kept.drawn, trace);
        kept.at = at;
        kept.baked = key;
    }
    if (kept.hasBaked && kept.baked == key) {
        // What was traced before this drawing has to be on the target first, or it would come out
        // on top of the copy.
        flush();
        const SDL_Rect to{kept.at.x + kept.drawn.x, kept.at.y + kept.drawn.y, kept.drawn.w, kept.drawn.h};
        SDL_RenderCopy(renderer_, kept.texture, &kept.drawn, &to);
        return;
    }
    trace(Vec2{});
}

// Draws the trace into a texture the size of `at`, reusing the old one when its size still fits,
// and sets `drawn` to the part the shapes reach. Returns false when the texture can't be used; the
// render target is then as it was before the call.
template <class Trace>
bool Renderer::bake(SDL_Texture*& texture, const SDL_Rect& at, SDL_Rect& drawn, Trace trace) {
    int tw = 0;
    int th = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (!texture || tw != at.w || th != at.h) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer_, nativeFormat(renderer_), SDL_TEXTUREACCESS_TARGET, at.w, at.h);
    }
    // Shapes already waiting belong to the current target, so they are sent before it changes.
    flush();
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (!texture || SDL_SetRenderTarget(renderer_, texture) != 0) {
        // Held for the whole renderer: after one refusal drawKept stops baking and traces instead
        // of trying again each frame.
        keepingFailed_ = true;
        return false;
    }
    ++keptBakes_;
    // Cleared to transparent black, so that the parts the shapes leave free don't cover what lies
    // below the copy.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    trace(Vec2{static_cast<float>(at.x), static_cast<float>(at.y)});
    // Measured from the canvas while the shapes are still on it, hence before the flush.
    drawn = reachOf(canvas_, {0, 0, at.w, at.h});
    flush();
    bool ready = true;
    if (!blendPremultiplied(texture)) {
        // Blending only plain alpha: the drawing's colours are divided by their alpha once here.
        std::vector<Uint32> px(static_cast<std::size_t>(at.w) * static_cast<std::size_t>(at.h));
        const int pitch = at.w * 4;
        const Uint32 format = nativeFormat(renderer_);
        // Read back while the texture is still the target. Four bytes a pixel are required because
        // the same buffer and pitch serve for reading, converting in place and uploading.
        ready = SDL_BYTESPERPIXEL(format) == 4 &&
                SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), pitch) == 0;
        if (ready) {
            for (Uint32& v : px) {
                const Uint32 a = v >> 24;
                // Clear pixels would divide by zero, and opaque ones are unchanged by the
                // division.
                if (a == 0 || a == 255) continue;
                // Blending over transparent black left colour times alpha, and this undoes it with
                // rounding: a stored 100 at alpha 128 becomes (25500 + 64) / 128 = 199. The min
                // holds back a result that rounding would carry past 255 into the next channel.
                const auto up = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
                v = (a << 24) | (up((v >> 16) & 0xff) << 16) | (up((v >> 8) & 0xff) << 8) | up(v & 0xff);
            }
            ready = (format == SDL_PIXELFORMAT_ARGB8888 ||
                     SDL_ConvertPixels(at.w, at.h, SDL_PIXELFORMAT_ARGB8888, px.data(), pitch, format, px.data(), pitch) == 0) &&
                    SDL_UpdateTexture(texture, nullptr, px.data(), pitch) == 0;
        }
    }
    SDL_SetRenderTarget(renderer_, previous);
    return ready;
}

// Frees what carries an older stamp than this frame, so it has to run after the last drawing that
// uses the map; called earlier it would throw away entries still to be drawn.
template <class Key>
void Renderer::dropUndrawn(std::unordered_map<Handle, Kept<Key>>& kept) {
    std::erase_if(kept, [&](auto& k) {
        if (k.second.frame == frame_) return false;
        if (k.second.texture) SDL_DestroyTexture(k.second.texture);
        return true;
    });
}

TTF_Font* Renderer::font(int px) {
    // A size that failed to open is kept as null and returned from here, so it isn't tried again
    // for each text.
    if (const auto it = fonts_.find(px); it != fonts_.end()) return it->second;
    // The stream reads the mapped file in place, without a copy, so fontFile_ must outlive the
    // fonts. The 1 passed to TTF_OpenFontRW hands the stream over, to be closed with the font.
    SDL_RWops* bytes = fontFile_ ? SDL_RWFromConstMem(fontFile_->data(), static_cast<int>(fontFile_->size())) : nullptr;
    TTF_Font* f = bytes ? TTF_OpenFontRW(bytes, 1, px) : nullptr;
    if (f) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    fonts_[px] = f;
    return f;
}

std::size_t Renderer::TextKeyHash::operator()(const TextKeyView& k) const {
    // Size and wrap width take separate halves of the word, so 24 wrapped at 300 and 300 wrapped
    // at 24 don't meet. Colour and shadow are multiplied before they are mixed in, so that small
    // differences spread over the bits.
    const std::uint64_t look = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.look.px)) << 32 |
                                static_cast<std::uint32_t>(k.look.wrap)) ^
                               (static_cast<std::uint64_t>(k.look.rgba) << 32 | k.look.shadow) * 0x9E3779B97F4A7C15ull;
    return std::hash<std::string_view>{}(k.text) ^ std::hash<std::uint64_t>{}(look * 0xBF58476D1CE4E5B9ull);
}

// Gives the text's glyphs at this size, rendered on first use and kept. A wrap of 0 breaks lines
// only at newlines. Null means that the font or the rendering failed; nothing is kept then, so the
// next call tries again.
Renderer::Text* Renderer::textTexture(const std::string& text, int px, int wrap) {
    const TextLook look{px, wrap};
    if (const auto it = texts_.find(TextKeyView{text, look}); it != texts_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    TTF_Font* f = font(px);
    if (!f) return nullptr;
    // Rendered white once; the colour is applied when drawn.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(wrap));
    if (!rendered) return nullptr;
    // A fixed format with alpha in the top byte, which ink relies on when it reads the coverage
    // straight from the pixels.
    SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!glyphs) return nullptr;
    return &texts_.emplace(TextKey{text, look}, Text{glyphs, nullptr, glyphs->w, glyphs->h, frame_, frame_}).first->second;
}

// The glyphs in `color` over their shadow, `dx`, `dy` pixels down and right in black of
// `shadowAlpha`: blended once, as the two drawn one over the other would be.
SDL_Texture* Renderer::ink(const Text& text, SDL_Color color, Uint8 shadowAlpha, int dx, int dy) {
    const int w = text.w + dx;
    const int h = text.h + dy;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const SDL_Surface& in = *text.glyphs;
    const auto coverage = [&](int x, int y) -> unsigned {
        // Outside the glyphs counts as empty, which lets the shadow's shifted look-up run over the
        // edges. Rows are stepped by the pitch, as a surface's rows may be longer than its width.
        if (x < 0 || y < 0 || x >= in.w || y >= in.h) return 0;
        return static_cast<const Uint32*>(in.pixels)[static_cast<std::size_t>(y) * static_cast<std::size_t>(in.pitch / 4) + static_cast<std::size_t>(x)] >> 24;
    };
    // Alpha as the copies' alpha mods give it, for each coverage: the first frame inks every
    // text on the screen, so the per-pixel work is kept to a look-up and a blend.
    float glyphAlpha[256];
    float underAlpha[256];
    for (unsigned c = 0; c < 256; ++c) {
        glyphAlpha[c] = static_cast<float>(c * color.a / 255) / 255.0f;
        underAlpha[c] = static_cast<float>(c * shadowAlpha / 255) / 255.0f;
    }
    // std::lround of a value that is never negative, without the library call: in double,
    // adding the half is exact, so the floor is the rounding half away from zero.
    const auto rounded = [](float v) { return static_cast<Uint32>(static_cast<double>(v) + 0.5); };
    for (int y = 0; y < h; ++y) {
        Uint32* row = static_cast<Uint32*>(out->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(out->pitch / 4);
        for (int x = 0; x < w; ++x) {
            // The glyph over its shadow.
            const float glyph = glyphAlpha[coverage(x, y)];
            const float under = underAlpha[coverage(x - dx, y - dy)];
            // The shadow shows through what the glyph leaves open. Being black, it adds alpha but
            // no colour, so the glyph's colour is weighted by glyph / a: with 0.5 over 0.4, a is
            // 0.7 and a white channel becomes 182.
            const float a = glyph + under * (1.0f - glyph);
            // Nothing here, and the division by a below would fail.
            if (a <= 0.0f) {
                row[x] = 0;
                continue;
            }
            const auto channel = [&](Uint8 c) { return rounded(static_cast<float>(c) * glyph / a); };
            row[x] = (rounded(a * 255.0f) << 24) | (channel(color.r) << 16) | (channel(color.g) << 8) | channel(color.b);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, out);
    SDL_FreeSurface(out);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void Renderer::drawText(const std::string& text, float sizePx, float x, float y, float w, float h, Color color) {
    if (!fontOk_ || sizePx < 4.0f || color.a <= 0.0f) return;
    // Text is copied straight to the renderer, so the panel traced under it must be drawn first.
    flush();
    // Shrinks the text until it fits the rect, wrapping long lines at spaces.
    const bool spaces = text.find(' ') != std::string::npos;
    int px = static_cast<int>(std::lround(sizePx));
    // The smallest size tried is two fifths of the wanted one, but at least 6. For 40 the steps
    // are 36, 32, 28, 25, 22, 19, 17 and 16. A wanted size under 6 is tried once as it is.
    const int minPx = std::max(6, px * 2 / 5);
    Text* t = nullptr;
    int wrap = 0;
    for (;;) {
        wrap = 0;
        t = textTexture(text, px, wrap);
        // First measured unwrapped, and wrapped to the rect only when too wide and there is a
        // space to break at; a single long word can only shrink. A slight excess is let through,
        // and at the smallest size the text is drawn even if it runs over.
        if (t && static_cast<float>(t->w) > w && spaces) t = textTexture(text, px, wrap = static_cast<int>(w));
        if (!t || px <= minPx || (static_cast<float>(t->w) <= w * 1.02f && static_cast<float>(t->h) <= h * 1.1f)) break;
        px = std::max(minPx, px * 9 / 10);
    }
    if (!t) return;
    const float shadow = std::max(1.0f, static_cast<float>(px) * 0.06f);
    SDL_FRect dst{x + (w - static_cast<float>(t->w)) * 0.5f, y + (h - static_cast<float>(t->h)) * 0.5f, static_cast<float>(t->w),
                  static_cast<float>(t->h)};
    SDL_FRect under = dst;
    under.x += shadow;
    under.y += shadow;
    const SDL_Color tint{static_cast<Uint8>(clamp01(color.r) * 255.0f), static_cast<Uint8>(clamp01(color.g) * 255.0f),
                         static_cast<Uint8>(clamp01(color.b) * 255.0f), static_cast<Uint8>(clamp01(color.a) * 255.0f)};
    const auto shadowAlpha = static_cast<Uint8>(clamp01(color.a) * 110.0f);
    // The shadow's offset in whole pixels, as the software renderer places the two copies.
    const int dx = static_cast<int>(under.x) - static_cast<int>(dst.x);
    const int dy = static_cast<int>(under.y) - static_cast<int>(dst.y);
    // Colour, alpha and shadow offset are part of the key because they are inked into the pixels;
    // a fading text therefore has another key whenever its alpha changes.
    const TextLook look{px, wrap, static_cast<std::uint32_t>(tint.r) << 24 | static_cast<std::uint32_t>(tint.g) << 16 | static_cast<std::uint32_t>(tint.b) << 8 | tint.a,
                        static_cast<std::uint32_t>(shadowAlpha) << 16 | static_cast<std::uint32_t>(dx & 0xff) << 8 | static_cast<std::uint32_t>(dy & 0xff)};
    auto it = inked_.find(TextKeyView{text, look});
    const bool fresh = it == inked_.end();
    if (fresh) it = inked_.emplace(TextKey{text, look}, Inked{}).first;
    Inked& inked = it->second;
    // Read before `used` is stamped below. A text rendered in this frame is inked at once; a new
    // colour on known glyphs waits until the same look was drawn in the frame before, so a fade
    // doesn't build a texture for each step.
    const bool steady = fresh ? t->made == frame_ : inked.used + 1 >= frame_;
    inked.used = frame_;
    if (!inked.texture && steady) inked.texture = ink(*t, tint, shadowAlpha, dx, dy);
    if (inked.texture) {
        // At the whole pixel the software renderer puts it, on every renderer: a text centred on
        // a half pixel would otherwise land on either side as a GPU rounds.
        const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), t->w + dx, t->h + dy};
        SDL_RenderCopy(renderer_, inked.texture, nullptr, &at);
        return;
    }
    // The way for looks still changing, or when inking failed: one white texture, made when first
    // needed, is copied twice.
    if (!t->texture) {
        t->texture = SDL_CreateTextureFromSurface(renderer_, t->glyphs);
        if (!t->texture) return;
        SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
    }
    // The texture is shared by the looks of this text, so colour and alpha are set anew before
    // each copy: black for the shadow, then the tint for the glyphs over it.
    SDL_SetTextureColorMod(t->texture, 0, 0, 0);
    SDL_SetTextureAlphaMod(t->texture, shadowAlpha);
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &under);
    SDL_SetTextureColorMod(t->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t->texture, tint.a);
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

void Renderer::drawToasts(const std::vector<Toast>& toasts, double now, Vec2 screen) {
    const float k = std::min(screen.x / 720.0f, screen.y / 1280.0f);
    float y = 70.0f * k;
    for (const Toast& toast : toasts) {
        const float age = static_cast<float>(now - toast.shownAt);
        // Fades in over 0.15 s and out between 4 and 4.5 s; at 4.25 s alpha is 0.5. A toast that
        // doesn't show is skipped before y moves on, so it leaves no gap and the next one takes
        // its place.
        const float alpha = clamp01((4.5f - age) / 0.5f) * clamp01(age / 0.15f);
        if (alpha <= 0.0f) continue;
        const float w = screen.x * 0.9f;
        const float h = 96.0f * k;
        canvas_.resetEffects();
        canvas_.setTransform({});
        canvas_.setAlpha(alpha);
        canvas_.roundRect({screen.x * 0.5f, y + h * 0.5f}, {w * 0.5f, h * 0.5f}, 18.0f * k, {0.08f, 0.08f, 0.1f, 0.85f});
        // The alpha goes in through the colour, as the canvas's alpha doesn't reach text. drawText
        // flushes first, which puts the toast's panel below its words.
        drawText(toast.text, 28.0f * k, screen.x * 0.05f + 16.0f * k, y, w - 32.0f * k, h, {1, 1, 1, alpha});
        y += h + 12.0f * k;
    }
    canvas_.resetEffects();
    flush();
}

void Renderer::drawAdPanel(const AdPanel& ad, Vec2 screen) {
    const float k = std::min(screen.x / 720.0f, screen.y / 1280.0f);
    const Color ink{0.95f, 0.93f, 0.86f, 1.0f};
    const Color gold{1.0f, 0.84f, 0.36f, 1.0f};
    SDL_SetRenderDrawColor(renderer_, 18, 22, 26, 255);
    // Clears the whole target, so nothing of the game shows around the card; the purchase sheet
    // dims the game instead.
    SDL_RenderClear(renderer_);
    canvas_.resetEffects();
    canvas_.setTransform({});
    const Vec2 centre{screen.x * 0.5f, screen.y * 0.48f};
    canvas_.roundRect(centre, {310.0f * k, 300.0f * k}, 28.0f * k, {0.13f, 0.17f, 0.2f, 1.0f});
    canvas_.rect({centre.x, centre.y - 232.0f * k}, {250.0f * k, 2.0f * k}, withAlpha(gold, 0.6f));
    // The countdown as a bar along the card's foot: it empties as the time runs out.
    const float left = static_cast<float>(ad.seconds > 0.0 ? ad.remaining / ad.seconds : 0.0);
    const Vec2 bar{centre.x, centre.y + 250.0f * k};
    canvas_.roundRect(bar, {250.0f * k, 9.0f * k}, 9.0f * k, {0.05f, 0.06f, 0.07f, 1.0f});
    // The centre moves left as the bar shortens, so its left end stays put: with a quarter left
    // the half width is 62.5, the centre lies 187.5 to the left, and the end is still at 250.
    if (left > 0.0f) canvas_.rect({bar.x - 250.0f * k * (1.0f - left), bar.y}, {250.0f * k * left, 7.0f * k}, gold);
    const PixelRect close = adCloseButton(screen);
    const Vec2 c{close.x + close.w * 0.5f, close.y + close.h * 0.5f};
    if (ad.closable) {
        canvas_.circle(c, close.w * 0.5f, ad.pressed ? Color{0.3f, 0.32f, 0.34f, 1.0f} : Color{0.22f, 0.25f, 0.28f, 1.0f});
        const float arm = close.w * 0.2f;
        canvas_.capsule({c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, 7.0f * k, ink);
        canvas_.capsule({c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, 7.0f * k, ink);
    }
    // Needed although drawText flushes too: without a font it returns before its flush, and the
    // card would not be drawn here.
    flush();
    // Rounded up, so 2.2 s reads 3 and the count reaches 0 only at the end. The small amount taken
    // off keeps a hair over 3 from reading 4.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(ad.remaining - 1e-6)));
    const bool rewarded = ad.kind == AdKind::Rewarded;
    drawText(rewarded ? "WATCH TO EARN A REWARD" : "A SHORT BREAK", 30.0f * k, centre.x - 280.0f * k, centre.y - 290.0f * k,
             560.0f * k, 60.0f * k, gold);
    drawText(ad.tip, 44.0f * k, centre.x - 270.0f * k, centre.y - 200.0f * k, 540.0f * k, 400.0f * k, ink);
    const std::string status = rewarded ? (ad.remaining > 0.0 ? "Reward in " + seconds + " s - close now for none" : "Reward earned")
                                        : (ad.closable ? "" : "Close in " + seconds + " s");
    drawText(status, 28.0f * k, centre.x - 280.0f * k, centre.y + 190.0f * k, 560.0f * k, 44.0f * k, ink);
}

// The house store's sheet over the game, which shows dimmed behind it: what is
// bought, its price, and the two buttons.
void Renderer::drawPurchaseSheet(const PurchaseSheet& sheet, Vec2 screen) {
    const float k = std::min(screen.x / 720.0f, screen.y / 1280.0f);
    const Color ink{0.95f, 0.93f, 0.86f, 1.0f};
    canvas_.resetEffects();
    canvas_.setTransform({});
    // Drawn over the frame without a clear, so the game stays visible below the black at 0.6
    // alpha.
    canvas_.rect({screen.x * 0.5f, screen.y * 0.5f}, {screen.x * 0.5f, screen.y * 0.5f}, {0.0f, 0.0f, 0.0f, 0.6f});
    const Vec2 centre{screen.x * 0.5f, screen.y * 0.55f};
    canvas_.roundRect(centre, {330.0f * k, 220.0f * k}, 28.0f * k, {0.96f, 0.96f, 0.97f, 1.0f});
    const PixelRect ok = purchaseConfirmButton(screen);
    const PixelRect no = purchaseCancelButton(screen);
    // Pressed, the button turns partly transparent and the light card shows through it. The labels
    // use the same rects after the flush, so they lie over the faces.
    auto button = [&](const PixelRect& r, bool pressed, Color c) {
        canvas_.roundRect({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, {r.w * 0.5f, r.h * 0.5f}, 18.0f * k,
                          pressed ? withAlpha(c, 0.7f) : c);
    };
    button(ok, sheet.confirmPressed, {0.16f, 0.5f, 0.95f, 1.0f});
    button(no, sheet.cancelPressed, {0.8f, 0.8f, 0.83f, 1.0f});
    flush();
    const Color dark{0.1f, 0.1f, 0.12f, 1.0f};
    drawText("HOUSE STORE", 26.0f * k, centre.x - 300.0f * k, centre.y - 200.0f * k, 600.0f * k, 44.0f * k, {0.4f, 0.4f, 0.45f, 1});
    drawText(sheet.product.title, 40.0f * k, centre.x - 300.0f * k, centre.y - 150.0f * k, 600.0f * k, 60.0f * k, dark);
    drawText(sheet.product.price, 48.0f * k, centre.x - 300.0f * k, centre.y - 80.0f * k, 600.0f * k, 70.0f * k, dark);
    drawText("BUY", 34.0f * k, ok.x, ok.y, ok.w, ok.h, ink);
    drawText("CANCEL", 34.0f * k, no.x, no.y, no.w, no.h, dark);
}

}  // namespace hg::sdl
