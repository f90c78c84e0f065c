#include "playtest/thumb.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::playtest {
namespace {

// The steering thumb rests three quarters down the screen: below the weapon
// buttons, above the tower buttons and the home's bar, so holding it taps nothing.
constexpr float kFingerHeight = 0.78f;

struct Rect {
    float x, y, w, h;
};

// The button's rect on the screen, when the button is there to be tapped: active,
// and wholly on the screen (a gift half off the edge is not yet a gift to tap).
std::optional<Rect> tappable(const Engine& engine, const std::string& name) {
    const GameObject* b = engine.scene().find(name);
    if (!b || !b->ui || !b->ui->button || !b->activeInHierarchy() || b->removing()) return std::nullopt;
    Rect r{};
    engine.uiRect(*b, r.x, r.y, r.w, r.h);
    const Vec2 screen = engine.screenSize();
    if (r.x < 0.0f || r.y < 0.0f || r.x + r.w > screen.x || r.y + r.h > screen.y) return std::nullopt;
    return r;
}

}  // namespace

Vec2 Thumb::fieldPoint(const Engine& engine) const {
    const Vec2 screen = engine.screenSize();
    return {std::clamp(steerX_.value_or(screen.x / 2), 0.0f, screen.x), screen.y * kFingerHeight};
}

bool Thumb::travel(const Engine& engine, Vec2 to, float speed, double dt) {
    if (!at_) at_ = to;
    const Vec2 d{to.x - at_->x, to.y - at_->y};
    const float distance = std::hypot(d.x, d.y);
    const float step = speed * scale(engine) * static_cast<float>(dt);
    if (distance <= step) {
        at_ = to;
        return true;
    }
    at_ = Vec2{at_->x + d.x / distance * step, at_->y + d.y / distance * step};
    return false;
}

void Thumb::drag(Engine& engine, double dt) {
    travel(engine, fieldPoint(engine), hand_.dragSpeed, dt);
    engine.touchMove(*at_);
}

void Thumb::down(Engine& engine, Vec2 at) {
    at_ = at;
    engine.touchDown(at);
    down_ = true;
}

void Thumb::up(Engine& engine) {
    if (!down_) return;
    engine.touchUp();
    down_ = false;
}

void Thumb::release(Engine& engine) {
    up(engine);
    if (!free()) phase_ = Phase::Returning;
}

bool Thumb::tap(const std::string& button) {
    if (!free()) return false;
    button_ = button;
    std::bernoulli_distribution hesitate(hand_.hesitation);
    wait_ = hand_.reaction * (hand_.hesitation > 0.0 && hesitate(random_) ? 2.0 : 1.0);
    std::normal_distribution<float> spread(0.0f, std::max(hand_.tapSpread, 1e-6f));
    landing_ = hand_.tapSpread > 0.0f ? Vec2{spread(random_), spread(random_)} : Vec2{};
    lastHit_ = false;
    phase_ = Phase::Reacting;
    return true;
}

void Thumb::frame(Engine& engine, double dt) {
    switch (phase_) {
        case Phase::Reacting:
            // Until the reaction is over the thumb goes on steering.
            wait_ -= dt;
            if (wait_ > 0.0) {
                if (down_ && steerX_) drag(engine, dt);
                break;
            }
            up(engine);
            phase_ = Phase::Reaching;
            [[fallthrough]];
        case Phase::Reaching: {
            const std::optional<Rect> r = tappable(engine, button_);
            if (!r) {  // gone before the thumb got there
                phase_ = Phase::Returning;
                break;
            }
            const float s = scale(engine);
            const Vec2 to{r->x + r->w / 2 + landing_.x * s, r->y + r->h / 2 + landing_.y * s};
            if (!travel(engine, to, hand_.reachSpeed, dt)) break;
            down(engine, to);
            const GameObject* under = engine.buttonAt(to);
            pressed_ = under ? under->handle() : Handle{};
            wait_ = hand_.tapHold;
            phase_ = Phase::Pressing;
            ++taps_;
            break;
        }
        case Phase::Pressing:
            wait_ -= dt;
            if (wait_ > 0.0) break;
            {
                // A click needs the finger to lift over the button it went down on.
                const GameObject* meant = engine.scene().find(button_);
                const GameObject* under = at_ ? engine.buttonAt(*at_) : nullptr;
                lastHit_ = meant && pressed_ == meant->handle() && under == meant;
                if (!lastHit_) ++missed_;
            }
            up(engine);
            phase_ = Phase::Lifted;
            break;
        case Phase::Lifted:
            // The click lands at the frame after the lift.
            phase_ = Phase::Returning;
            break;
        case Phase::Returning:
            if (!steerX_) break;
            if (travel(engine, fieldPoint(engine), hand_.reachSpeed, dt)) {
                down(engine, *at_);
                phase_ = Phase::Steering;
            }
            break;
        case Phase::Steering:
            if (!steerX_) {
                up(engine);
                phase_ = Phase::Returning;
                break;
            }
            if (!down_) {
                phase_ = Phase::Returning;
                break;
            }
            drag(engine, dt);
            break;
    }
}

}  // namespace hg::playtest
