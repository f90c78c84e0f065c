/*
 * Turns an animator's flags, last trigger and played animation into changes to a figure's Look and
 * Pose. eachShowing() finds which looks are going and for how long, and animate(),
 * animationSettled() and secondsShowing() each hand it a callback that draws, checks or measures
 * them. A look is worked out from its start time alone, so nothing has to be stepped from frame to
 * frame. The durations in apply() and settlesAfter() have to change together, or a figure counts
 * as settled while it still moves.
 */
#include "platform/drawing/animation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/core/parts.hpp"

namespace hg {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Adds one look to what earlier calls left in `l` and `p`. Offset, turn, scale and alpha build up,
// while grey and tint are overwritten, so the order of calls shows.
void apply(const AnimatorPart& a, Show show, float since, Vec2 size, Look& l, Pose& p) {
    switch (show) {
        case Show::Walk: break;
        case Show::Attack:
            // A walker still moving when the attack began only lunges once.
            if (since < kAttackCycle || l.moving < 0.3f) l.attack = since;
            break;
        case Show::Death: {
            const float k = clamp01(since / 0.35f);
            // Eases out: halfway through the fall (k = 0.5) the figure has already turned 0.75 of
            // its 75 degrees. The seed picks the side, so one object topples the same way on every
            // frame.
            const float ease = 1.0f - (1.0f - k) * (1.0f - k);
            p.turn += (l.seed < 0.5f ? -1.0f : 1.0f) * 75.0f * ease;
            p.offset.y -= 0.12f * size.y * ease;
            p.scale.y *= 1.0f - 0.15f * ease;
            p.grey = 0.5f * ease;
            p.alpha *= 1.0f - clamp01((since - 0.25f) / 0.6f);
            // With `moving` at 0, an attack applied after this look passes its test at any age.
            l.moving = 0.0f;
            break;
        }
        case Show::Jump:
            // Past 0.35 s the sine would go negative and sink the figure. At 0.175 s it peaks: 1.3
            // times the size, raised by 0.3 of the height.
            if (since < 0.35f) {
                const float hop = std::sin(kPi * since / 0.35f);
                p.scale = p.scale * (1.0f + 0.3f * hop);
                p.offset.y += 0.3f * size.y * hop;
            }
            break;
        case Show::Explode:
            l.burst = since;
            p.scale = p.scale * (1.0f + 0.35f * clamp01(since / 0.15f));
            p.flash = clamp01(since / 0.12f);
            p.alpha *= 1.0f - clamp01((since - 0.12f) / 0.15f);
            l.moving = 0.0f;
            break;
        // Several names can show a shot at once; the most recent one wins, and a negative value
        // means none so far.
        case Show::Shot: l.shot = l.shot < 0.0f ? since : std::min(l.shot, since); break;
        case Show::Shake:
            if (since < 0.5f) {
                const float k = 1.0f - since / 0.5f;
                l.shake = std::max(l.shake, k);
                // By the smaller side, so a long low figure shakes as much as a small
                // one does, not by a tenth of its width.
                p.offset.x += kShakeReach * std::min(std::abs(size.x), std::abs(size.y)) * k * std::sin(since * 80.0f);
            }
            break;
        case Show::Crack:
            l.shake = std::max(l.shake, clamp01(1.0f - since / 0.4f));
            l.damaged = true;
            break;
        case Show::Break: l.broken = since; break;
        case Show::Fade: p.alpha *= 1.0f - clamp01(since / 1.5f); break;
        case Show::Flash: p.flash = std::max(p.flash, clamp01(1.0f - since / 0.2f)); break;
        case Show::Pop: {
            // k = 0 gives 1 - 2.2 + 1.2 = 0, so the figure grows from nothing; k = 0.5 gives
            // 1.025, already past full size.
            const float k = clamp01(since / 0.25f);
            const float back = 1.0f + 2.2f * std::pow(k - 1.0f, 3.0f) + 1.2f * std::pow(k - 1.0f, 2.0f);  // overshoots, settles at 1
            p.scale = p.scale * back;
            break;
        }
        case Show::Pulse:
            if (since < 0.3f) p.scale = p.scale * (1.0f + 0.12f * std::sin(kPi * since / 0.3f));
            break;
        case Show::Tint: p.tint = a.tint; break;
    }
}

// The seconds after which apply() gives `show` its last look for good (infinite: never).
float settlesAfter(Show show) {
    // Infinity makes `since >= settlesAfter(s)` false for every finite time.
    constexpr float kNever = std::numeric_limits<float>::infinity();
    switch (show) {
        case Show::Walk:
        case Show::Tint: return 0.0f;
        case Show::Attack:
        case Show::Explode:
        case Show::Break: return kNever;
        // The fade ends last: it starts at 0.25 s and takes 0.6 s, well after the fall is over at
        // 0.35 s.
        case Show::Death: return 0.85f;
        case Show::Jump: return 0.35f;
        // apply() goes on passing the time of a shot, so this holds only while figures draw
        // nothing of it after kShotShows.
        case Show::Shot: return kShotShows;
        case Show::Shake: return 0.5f;
        case Show::Crack: return 0.4f;
        case Show::Fade: return 1.5f;
        case Show::Flash: return 0.2f;
        case Show::Pop: return 0.25f;
        case Show::Pulse: return 0.3f;
    }
    return kNever;
}

const std::vector<Show>* showsOf(const AnimatorPart& a, const std::string& name) {
    const auto it = a.shows.find(name);
    return it == a.shows.end() ? nullptr : &it->second;
}

// Calls f(show, since) for every look the animator has going, in drawing order.
template <class F>
void eachShowing(const AnimatorPart& a, Clock clock, double now, const F& f) {
    for (const auto& [name, isOn] : a.flags) {
        if (!isOn) continue;
        const auto set = a.flagSetAt.find(name);
        const std::vector<Show>* shows = showsOf(a, name);
        if (set == a.flagSetAt.end() || !shows) continue;
        // Subtracted as doubles and only then narrowed: a float near 100000 s steps by about 0.008
        // s, which would make late animations jerk.
        for (Show s : *shows) f(s, static_cast<float>(now - on(set->second, clock)));
    }
    // A start below 0, the AnimTime default, means not started on this clock.
    if (!a.lastTrigger.empty() && on(a.lastTriggerAt, clock) >= 0.0)
        if (const std::vector<Show>* shows = showsOf(a, a.lastTrigger))
            for (Show s : *shows) f(s, static_cast<float>(now - on(a.lastTriggerAt, clock)));
    if (!a.playing.empty() && on(a.playingSince, clock) >= 0.0)
        if (const std::vector<Show>* shows = showsOf(a, a.playing))
            for (Show s : *shows) f(s, static_cast<float>(now - on(a.playingSince, clock)));
}

}  // namespace

const std::vector<std::pair<std::string, Show>>& showNames() {
    static const std::vector<std::pair<std::string, Show>> names = {
        {"walk", Show::Walk},   {"attack", Show::Attack}, {"death", Show::Death}, {"jump", Show::Jump}, {"explode", Show::Explode},
        {"shot", Show::Shot},   {"shake", Show::Shake},   {"crack", Show::Crack}, {"break", Show::Break}, {"fade", Show::Fade},
        {"flash", Show::Flash}, {"pop", Show::Pop},       {"pulse", Show::Pulse}, {"tint", Show::Tint},
    };
    return names;
}

// Matches the whole name, case included; an unknown name gives nullopt.
std::optional<Show> showNamed(const std::string& name) {
    for (const auto& [n, s] : showNames())
        if (n == name) return s;
    return std::nullopt;
}

void animate(const AnimatorPart& animator, Clock clock, double now, Vec2 size, Look& look, Pose& pose) {
    eachShowing(animator, clock, now, [&](Show s, float since) { apply(animator, s, since, size, look, pose); });
}

bool animationSettled(const AnimatorPart& animator, Clock clock, double now) {
    // Stays true when no look is going. One unfinished look is enough to make it false.
    bool settled = true;
    eachShowing(animator, clock, now, [&](Show s, float since) { settled = settled && since >= settlesAfter(s); });
    return settled;
}

float secondsShowing(const AnimatorPart& animator, Show show, Clock clock, double now) {
    float newest = -1.0f;
    eachShowing(animator, clock, now, [&](Show s, float since) {
        // Starts still ahead of `now` are passed over. With shots begun 0.4 s and 0.1 s ago the
        // result is 0.1.
        if (s == show && since >= 0.0f && (newest < 0.0f || since < newest)) newest = since;
    });
    return newest;
}

}  // namespace hg
