#include "platform/drawing/screen_rest.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg {
namespace {

// FNV-1a over the bytes of each value, in order.
class Digest {
public:
    template <class T>
    Digest& add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) mix(b);
        return *this;
    }
    Digest& add(const std::string& s) {
        add(s.size());
        for (char c : s) mix(static_cast<unsigned char>(c));
        return *this;
    }
    Digest& add(Vec2 v) { return add(v.x).add(v.y); }
    Digest& add(Vec3 v) { return add(v.x).add(v.y).add(v.z); }
    Digest& add(Color c) { return add(c.r).add(c.g).add(c.b).add(c.a); }
    Digest& add(const AnimTime& t) { return add(t.game).add(t.unscaled); }
    Digest& add(const AnimatorPart& a) {
        add(a.tint).add(a.lastTrigger).add(a.lastTriggerAt).add(a.playing).add(a.playingSince);
        for (const auto& [name, on] : a.flags) add(name).add(on);
        for (const auto& [name, at] : a.flagSetAt) add(name).add(at);
        return *this;
    }
    std::uint64_t value() const { return h_; }

private:
    void mix(unsigned char b) { h_ = (h_ ^ b) * 0x100000001b3ull; }
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

bool drawnInWorld(const GameObject& o) { return !o.isTemplate() && o.sprite && o.sprite->visible && o.activeInHierarchy(); }
bool drawnInUi(const GameObject& o) { return o.ui && !o.isTemplate() && o.activeInHierarchy(); }

}  // namespace

std::uint64_t screenDigest(const Engine& engine, const Figures& figures, std::uint64_t extra) {
    Digest d;
    d.add(extra).add(engine.screenSize());
    if (const std::optional<AdPanel> ad = engine.adPanel()) {
        // The ad's panel is all there is; its countdown bar moves until it has run.
        d.add(1).add(static_cast<int>(ad->kind)).add(ad->tip).add(ad->seconds).add(ad->remaining).add(ad->closable).add(ad->pressed);
        return d.value();
    }
    // The purchase sheet stands over the game, its buttons pressed or not.
    if (const std::optional<PurchaseSheet> sheet = engine.purchaseSheet()) {
        const Product& p = sheet->product;
        d.add(2).add(p.id).add(p.title).add(p.price).add(sheet->confirmPressed).add(sheet->cancelPressed);
    }
    float sx, sy, sw, sh;
    engine.safeArea(sx, sy, sw, sh);
    d.add(sx).add(sy).add(sw).add(sh);
    // Where the camera looks, and the view it gives.
    d.add(engine.worldToScreen({0, 0, 0})).add(engine.worldToScreen({1, 0, 0})).add(engine.worldToScreen({0, 1, 0}));
    const double gameTime = engine.gameTime();
    bool followsGameTime = false;
    if (const GameObject* cam = engine.mainCamera()) {
        d.add(cam->camera->background).add(cam->camera->margin);
        if (cam->animator) {
            d.add(*cam->animator);
            const float shaking = secondsShowing(*cam->animator, Show::Shake, Clock::Game, gameTime);
            followsGameTime = shaking >= 0.0f && shaking < 0.5f;
        }
    }

    // The top-most full-screen panel (pause, game over, the shop) covers what is drawn before
    // it: an opaque one hides it, a see-through one dims it. Beneath one, only changes count
    // (a figure moved, a text changed, something came or went), not the idle motion of the
    // figures and pictures under it, which catches up at the next change.
    const Scene& scene = engine.scene();
    const Vec2 screen = engine.screenSize();
    std::optional<int> coverOrder;
    bool opaque = false;
    for (Handle h : scene.objects()) {
        const GameObject* o = scene.get(h);
        if (!o || !drawnInUi(*o) || !o->ui->picture.empty() || o->ui->color.a < 0.5f) continue;
        if (o->animator && !animationSettled(*o->animator, Clock::Unscaled, engine.unscaledTime())) continue;
        float x, y, w, hh;
        engine.uiRect(*o, x, y, w, hh);
        if (x > 0.5f || y > 0.5f || x + w < screen.x - 0.5f || y + hh < screen.y - 0.5f) continue;
        if (coverOrder && o->ui->order <= *coverOrder) continue;
        coverOrder = o->ui->order;
        opaque = o->ui->color.a >= 1.0f;
    }
    const auto covered = [&](int order) { return coverOrder && order < *coverOrder; };

    // The world the screen shows. A figure wholly beyond it (a walker gone past the
    // bottom) changes nothing on the screen; figures reach beyond their box (details,
    // shadows, a blast twice their size), so the margin is generous.
    const Vec3 corner0 = engine.screenToWorld({0, 0});
    const Vec3 corner1 = engine.screenToWorld(screen);
    const auto onScreen = [&](const GameObject& o) {
        const Vec2 scale = o.localScale();
        const float reach = 1.5f * std::max(std::abs(o.sprite->size.x * scale.x), std::abs(o.sprite->size.y * scale.y)) + 0.5f;
        const Vec3 p = o.position();
        return p.x + reach >= std::min(corner0.x, corner1.x) && p.x - reach <= std::max(corner0.x, corner1.x) &&
               p.y + reach >= std::min(corner0.y, corner1.y) && p.y - reach <= std::max(corner0.y, corner1.y);
    };
    for (Handle h : scene.objects()) {
        const GameObject* o = scene.get(h);
        if (!o || !drawnInWorld(*o) || (coverOrder && opaque) || !onScreen(*o)) continue;
        // Every look of a figure (its walk, idle motion, age, animations) follows game time.
        followsGameTime = followsGameTime || !coverOrder;
        const SpritePart& s = *o->sprite;
        d.add(h).add(o->position()).add(o->rotation()).add(o->localScale());
        d.add(s.shape).add(s.color).add(s.size).add(s.layer);
        if (o->body && o->body->body) d.add(o->velocity());
        if (o->animator) d.add(*o->animator);
    }
    if (followsGameTime) d.add(gameTime);

    const double now = engine.unscaledTime();
    bool followsUnscaledTime = false;
    for (Handle h : scene.objects()) {
        const GameObject* o = scene.get(h);
        if (!o || !drawnInUi(*o)) continue;
        const UiPart& ui = *o->ui;
        const bool beneath = covered(ui.order);
        if (beneath && opaque) continue;
        float x, y, w, hh;
        engine.uiRect(*o, x, y, w, hh);
        // Wholly off the screen (a bar over a walker gone past the bottom): nothing shows.
        if (x > screen.x + 50.0f || y > screen.y + 50.0f || x + w < -50.0f || y + hh < -50.0f) continue;
        d.add(h).add(x).add(y).add(w).add(hh).add(ui.order).add(ui.color).add(ui.picture).add(ui.image);
        d.add(ui.fillAmount).add(ui.fillVertical).add(ui.button).add(ui.interactable).add(ui.fontSize).add(ui.textColor);
        d.add(ui.text.has_value());
        if (ui.text) d.add(*ui.text);
        if (o->animator) {
            d.add(*o->animator);
            if (!beneath && !animationSettled(*o->animator, Clock::Unscaled, now)) followsUnscaledTime = true;
        }
        // A picture that is not held may draw motion of its own (its time and age are its clock's).
        if (const Figure* picture = ui.picture.empty() ? nullptr : figures.find(ui.picture))
            if (!beneath && (!picture->traits.held || picture->traits.moving)) followsUnscaledTime = true;
    }
    if (followsUnscaledTime) d.add(now);
    // A button under a finger shows pressed.
    for (const Touch& t : engine.input().touches)
        if (const GameObject* b = engine.buttonAt(t.position)) d.add(b->handle());
    return d.value();
}

bool ScreenRest::needsDrawing(const Engine& engine, std::uint64_t extra) {
    const std::uint64_t digest = screenDigest(engine, figures_, extra);
    const bool draw = !valid_ || digest != last_;
    if (draw) {
        last_ = digest;
        valid_ = true;
        ++drawn_;
        streak_ = std::max(streak_, 0) + 1;
    } else {
        ++rested_;
        streak_ = std::min(streak_, 0) - 1;
    }
    if (streak_ >= kFramesToWake) awake_ = true;
    if (streak_ <= -kFramesToSleep) awake_ = false;
    return draw;
}

}  // namespace hg
