#include "playtest/field_view.hpp"

#include <array>
#include <cstring>

#include "platform/drawing/animation.hpp"

namespace hg::playtest {
namespace {

struct Kind {
    const char* tag;
    Sort sort;
    float urgency;
};
// A shooter stands and shoots, and nothing but the gun removes it: it counts three
// units lower than it stands. An exploding zombie takes a chunk of the wall: one
// and a half. The fourth boss's blast on a worn wall ends the run at once: five.
constexpr std::array<Kind, 12> kKinds{{
    {"FirstZombie", Sort::Enemy, 0.0f},
    {"FastSecondZombie", Sort::Enemy, 0.0f},
    {"ArmoredThirdZombie", Sort::Enemy, 0.0f},
    {"ShotFourthZombie", Sort::Enemy, 3.0f},
    {"BombFivsZombie", Sort::Enemy, 1.5f},
    {"BossFirst", Sort::Enemy, 0.0f},
    {"BossSecond", Sort::Enemy, 0.0f},
    {"BossThird", Sort::Enemy, 0.0f},
    {"BombBossFourth", Sort::Enemy, 5.0f},
    {"BulletShotFourthZombie", Sort::Shot, 0.0f},
    {"BulletBossThird", Sort::Shot, 0.0f},
    {"Barrier", Sort::Wall, 0.0f},
}};

}  // namespace

const FieldView::Known& FieldView::know(const GameObject& object) {
    const Handle h = object.handle();
    if (known_.size() <= h.index) known_.resize(h.index + 1);
    Known& k = known_[h.index];
    if (k.generation == h.generation && k.sort != Sort::Unknown) return k;
    k = {h.generation, Sort::Other, -1};
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (object.tag() == kKinds[i].tag) k = {h.generation, kKinds[i].sort, static_cast<std::int8_t>(i)};
    return k;
}

void FieldView::look(const Engine& engine) {
    const Scene& scene = engine.scene();
    const double now = engine.gameTime();
    const float top = engine.screenToWorld({0.0f, 0.0f}).y;
    sightings_.clear();
    wallStands_ = false;
    for (Handle h : scene.objects()) {
        const GameObject* o = scene.get(h);
        if (!o) continue;
        const Known& k = know(*o);
        if (k.sort == Sort::Other || !o->activeInHierarchy()) continue;
        if (k.sort == Sort::Wall) {
            wallStands_ = wallStands_ || !o->animator || secondsShowing(*o->animator, Show::Break, Clock::Game, now) < 0.0f;
            continue;
        }
        const Vec2 at = o->position().xy();
        if (at.y > top) continue;
        const Kind& kind = kKinds[static_cast<std::size_t>(k.kind)];
        const bool dying = o->animator && secondsShowing(*o->animator, Show::Death, Clock::Game, now) >= 0.0f;
        sightings_.push_back({h, k.sort, kind.tag, at, kind.urgency, dying});
    }
}

}  // namespace hg::playtest
