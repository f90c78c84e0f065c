#pragma once
// Draws a frame of the game: the world through the main camera, then the UI, then
// notices. Figures are the game's (figure.hpp); text comes from SDL2_ttf.
//
// World: every active, non-template object with a visible sprite, sorted by sprite
// layer, then farther z first, then creation order. Grounded figures get a shadow;
// a shape no figure has is drawn as a plain box. What each object's animator shows
// (animation.hpp) poses its figure, on game time; the camera's shake moves the view.
// UI: rects from Engine::uiRect (the same rects the buttons are hit in), in order;
// panels and images in their colour (alpha 0 draws none), images with a named
// picture draw it (tinted by the colour when it has alpha), fill amounts cut bars
// from the left or the bottom, buttons darken and sink while pressed and grey out
// when not interactable, text is centred and shrunk to fit its rect. UI animations
// run on unscaled time, so they move on a pause screen.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/services/ads.hpp"
#include "platform/services/billing.hpp"
#include "platform/base/handle.hpp"
#include "platform/base/math.hpp"
#include "platform/drawing/canvas.hpp"
#include "platform/drawing/figure.hpp"
#include "platform/sdl/sprite_cache.hpp"

namespace hg {
class Engine;
class GameObject;
class MappedFile;
}  // namespace hg

namespace hg::sdl {

struct Toast {
    std::string text;
    double shownAt;  // seconds of wall time
};

class Renderer {
public:
    // `figures` outlives the renderer. `fontPath` may fail to open: then the game runs
    // without text and `error` says why.
    Renderer(SDL_Renderer* renderer, const Figures& figures, const std::string& fontPath, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the target and draws the frame (not presented); a button under a finger
    // that is down shows pressed.
    void draw(const Engine& engine);
    void drawToasts(const std::vector<Toast>& toasts, double now, Vec2 screen);
    // The ad service's own full-screen panel, in place of the game while it is on screen.
    void drawAdPanel(const AdPanel& ad, Vec2 screen);
    void drawPurchaseSheet(const PurchaseSheet& sheet, Vec2 screen);
    // Triangles of shapes drawn (not counting figures from the atlas), since the start.
    std::size_t trianglesDrawn() const { return trianglesDrawn_; }
    // Render-target switches made to bake sprites, since the start.
    std::size_t spriteBakes() const { return sprites_.targetSwitches(); }
    // UI panels and held figures drawn into their textures, since the start.
    std::size_t keptBakes() const { return keptBakes_; }

private:
    // What the renderer remembers of an object drawn, from frame to frame; forgotten when a
    // frame does not draw it.
    struct Memory {
        std::uint32_t generation = 0;  // of the handle whose slot it is
        double firstSeen = 0.0;        // on the clock it is drawn by
        std::uint64_t frame = 0;       // the last frame that drew it (0: none)
    };
    // What a text is drawn as besides its string: size and wrap width, and for an inked one
    // its colour, shadow alpha and the shadow's offset (zero for the white glyphs).
    struct TextLook {
        int px = 0;
        int wrap = 0;
        std::uint32_t rgba = 0;
        std::uint32_t shadow = 0;  // alpha, then dx and dy, a byte each
        friend bool operator==(const TextLook&, const TextLook&) = default;
    };
    // The key of a text's glyphs and of its inked textures. Found by a view of the string, so
    // a frame's look-ups make no string.
    struct TextKey {
        std::string text;
        TextLook look;
    };
    struct TextKeyView {
        std::string_view text;
        TextLook look;
    };
    struct TextKeyHash {
        using is_transparent = void;
        std::size_t operator()(const TextKeyView& k) const;
        std::size_t operator()(const TextKey& k) const { return (*this)(TextKeyView{k.text, k.look}); }
    };
    struct TextKeyEqual {
        using is_transparent = void;
        static TextKeyView view(const TextKey& k) { return {k.text, k.look}; }
        static const TextKeyView& view(const TextKeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return view(a).look == view(b).look && view(a).text == view(b).text;
        }
    };
    template <class Value>
    using TextMap = std::unordered_map<TextKey, Value, TextKeyHash, TextKeyEqual>;
    // A text's glyphs, rendered white once.
    struct Text {
        SDL_Surface* glyphs = nullptr;
        SDL_Texture* texture = nullptr;  // the glyphs to be coloured as they are copied, made when first needed
        int w = 0;
        int h = 0;
        std::uint64_t made = 0;
        std::uint64_t used = 0;
    };
    // A text in one colour with its shadow, in one texture: one copy, and one SDL copies on its
    // fast path, where colouring white glyphs leaves it. Made for a text drawn in the same colour
    // two frames running, or in its first frame; a colour changing every frame (a fade) is drawn
    // from the white glyphs.
    struct Inked {
        SDL_Texture* texture = nullptr;
        std::uint64_t used = 0;
    };
    struct Ground {
        Affine view;
        Vec2 screen;
        Color background;
        friend bool operator==(const Ground& a, const Ground& b) {
            return a.view.a == b.view.a && a.view.b == b.view.b && a.view.o == b.view.o && a.screen == b.screen && a.background == b.background;
        }
    };
    // What a UI panel (a coloured rect or button, no picture) looks like in a frame.
    struct PanelLook {
        float x, y, w, h;  // the rect drawn, fill amount applied, pixels
        float radius;
        Color color;
        bool button;
        bool pressed;
        float k;  // pixels per reference pixel
        float alpha, flash, grey;
        friend bool operator==(const PanelLook&, const PanelLook&) = default;
    };
    // What a held figure looks like in a frame: its box on the screen and its look.
    struct HeldLook {
        const Figure* figure;
        Color color;
        Vec2 a, b;       // the box's sides on the screen, pixels
        Vec2 fraction;   // of the box's centre, below a whole pixel
        Look look;       // with what the drawing does not read set aside
        float alpha, flash, grey;
        Color tint;
        friend bool operator==(const HeldLook&, const HeldLook&) = default;
    };
    // What the shadow under a held figure looks like: it goes under every figure, so it is kept apart.
    struct ShadowLook {
        Vec2 a, b;
        Vec2 fraction;
        float alpha;
        bool lifted;
        friend bool operator==(const ShadowLook&, const ShadowLook&) = default;
    };
    // A UI panel or a held figure, drawn once into a texture of its own and copied while
    // it looks the same: a large soft-edged shape costs the software renderer many times
    // its area to fill, a copy only its area. One that changes every frame (a bar
    // filling, the gun turning) is drawn directly.
    template <class Key>
    struct Kept {
        SDL_Texture* texture = nullptr;
        SDL_Rect at{};     // where the texture goes on the screen
        SDL_Rect drawn{};  // the part of it the drawing reaches, in the texture: the rest is clear and not copied
        Key baked{};    // what the texture holds
        Key last{};     // what the last frame showed
        bool hasBaked = false;
        bool hasLast = false;
        std::uint64_t frame = 0;
    };
    struct Drawable {
        const GameObject* object;
        int layer;
        float z;
        std::size_t order;
    };

    void drawBackground(const Engine& engine, const Affine& steady, Vec2 shake, Color background);
    void drawGround(const Engine& engine, const Affine& view, Color background);
    void drawWorld(const Engine& engine, const Affine& view);
    void drawMargins(const Engine& engine, Color margin);
    void drawUi(const Engine& engine, Vec2 shake);
    void flush();  // the canvas's triangles
    void flushAtlas();
    void tracePanel(const PanelLook& look, Vec2 shift);
    // Draws `figure` in `box` as the canvas's effects are set; they are given again for the key.
    void drawHeld(Kept<HeldLook>& kept, const Figure& figure, Color color, Affine box, const Look& look, float alpha, float flash,
                  float grey, Color tint);
    void drawShadowOf(const GameObject& object, const Affine& box, float alpha, bool lifted);
    // Draws what `trace` puts on the canvas (moved by minus its argument), from the texture kept for it when it can.
    template <class Key, class Trace>
    void drawKept(Kept<Key>& kept, const Key& key, const SDL_Rect& at, Trace trace);
    template <class Trace>
    bool bake(SDL_Texture*& texture, const SDL_Rect& at, SDL_Rect& drawn, Trace trace);
    template <class Key>
    void dropUndrawn(std::unordered_map<Handle, Kept<Key>>& kept);
    void drawText(const std::string& text, float sizePx, float x, float y, float w, float h, Color color);
    Memory& memoryOf(const GameObject& object, double now);
    TTF_Font* font(int px);
    Text* textTexture(const std::string& text, int px, int wrap);
    SDL_Texture* ink(const Text& text, SDL_Color color, Uint8 shadowAlpha, int dx, int dy);

    SDL_Renderer* renderer_;
    const Figures& figures_;
    std::string fontPath_;
    // The font file, mapped once: each size opens from memory, and glyphs load without a
    // seek and a read of the file each.
    std::unique_ptr<MappedFile> fontFile_;
    bool fontOk_ = false;
    Canvas canvas_;
    SpriteCache sprites_;
    SDL_Texture* ground_ = nullptr;
    Ground groundKey_;                  // what ground_ holds
    std::optional<Ground> lastGround_;  // the last frame's
    std::unordered_map<int, TTF_Font*> fonts_;
    TextMap<Text> texts_;
    TextMap<Inked> inked_;
    std::vector<Memory> memory_;  // by handle index: a look-up every object every frame
    std::unordered_map<Handle, Kept<PanelLook>> panels_;
    std::unordered_map<Handle, Kept<HeldLook>> held_;
    std::unordered_map<Handle, Kept<HeldLook>> pictures_;  // UI pictures that are held
    std::unordered_map<Handle, Kept<ShadowLook>> shadows_;
    std::size_t keptBakes_ = 0;
    bool keepingFailed_ = false;  // the renderer cannot draw into textures
    std::vector<Drawable> drawables_;
    std::vector<SDL_Vertex> vertices_;
    std::size_t trianglesDrawn_ = 0;
    std::vector<SDL_Vertex> atlasQuads_;  // textured quads from the sprite atlas, drawn in one call
    std::vector<int> atlasIndices_;
    SDL_Texture* atlasPage_ = nullptr;  // the page the quads above come from
    bool copiesSprites_ = false;        // the software renderer: sprites as copies, not triangles
    // A GPU, or a GL driver drawing on the CPU's threads, must finish a texture drawn in a
    // frame before the frame can copy it: every such round trip waits, and a frame with
    // many new kept drawings (the first) waited on each. There a new kept drawing is
    // drawn directly, and goes into its texture once it held still for a frame. The
    // software renderer draws into a texture at once, so it keeps a new one at once.
    bool targetsStall_ = false;
    std::uint64_t frame_ = 0;
};

}  // namespace hg::sdl
