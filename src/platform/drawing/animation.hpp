#pragma once
// What an animation shows. Game code names its animations freely (a trigger, a
// flag, a played animation); the animator part of each object says in scene data
// what each name shows, in this vocabulary, and the renderer draws that.
//
// Looks follow the clock of what they are drawn on: the world's on game time, so
// they hold while the game is paused; the UI's on unscaled time, so a pause screen
// still moves.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.hpp"

namespace hg {

struct AnimatorPart;

enum class Show {
    Walk,     // nothing: back to the figure's own walk (ends an attack)
    Attack,   // the attack pose, cycling every kAttackCycle while it stands
    Death,    // topples, sinks, greys and fades out
    Jump,     // a hop: up and bigger, and back
    Explode,  // swells, flashes and bursts; the figure's blast is drawn over it
    Shot,     // recoil and a muzzle flash
    Shake,    // a short shake; on the camera, the whole view shakes
    Crack,    // a short shudder, and wear that stays while it is on
    Break,    // the figure breaks apart and falls
    Fade,     // fades out
    Flash,    // flashes white
    Pop,      // pops in: grows, overshoots and settles
    Pulse,    // a short swell
    Tint,     // every colour multiplied by the animator's tint while it is on
};

// The names scene data uses, in the order of the enum.
const std::vector<std::pair<std::string, Show>>& showNames();
std::optional<Show> showNamed(const std::string& name);

// The seconds one attack pose takes, so figures, poses and cached drawings agree.
constexpr float kAttackCycle = 0.45f;
// The seconds a shot shows on a figure (its recoil, its flash); later it shows nothing.
constexpr float kShotShows = 0.15f;
// How far a shake moves a figure at its start, as a share of the figure's smaller side.
constexpr float kShakeReach = 0.08f;

// A moment on both clocks.
struct AnimTime {
    double game = -1.0;      // scaled seconds since the scene loaded
    double unscaled = -1.0;  // wall-clock seconds since the scene loaded
};
enum class Clock { Game, Unscaled };
inline double on(const AnimTime& t, Clock c) { return c == Clock::Game ? t.game : t.unscaled; }

// What a figure is told about itself when drawn.
struct Look {
    float time = 0.0f;     // seconds on its clock: idle motion, spins, flicker
    float seed = 0.0f;     // 0..1, fixed per object: varies details between copies
    float aspect = 1.0f;   // box width / height
    float walk = 0.0f;     // walk-cycle phase, radians
    float moving = 0.0f;   // 0 standing .. 1 walking
    float attack = -1.0f;  // seconds into the attack, or < 0
    float shot = -1.0f;    // seconds since a shot, or < 0
    float burst = -1.0f;   // seconds into an explosion, or < 0
    float shake = 0.0f;    // 0..1 strength of a shake going on
    bool damaged = false;  // shows wear
    float broken = -1.0f;  // seconds since it broke, or < 0
    float age = 0.0f;      // seconds since it was first drawn
    friend bool operator==(const Look&, const Look&) = default;
};

// How the whole figure is placed beyond its transform.
struct Pose {
    Vec2 offset{};      // world units (pixels in the UI)
    float turn = 0.0f;  // degrees
    Vec2 scale{1, 1};
    float alpha = 1.0f;
    float flash = 0.0f;
    float grey = 0.0f;
    Color tint{1, 1, 1, 1};  // multiplies every colour drawn
};

// Applies what the animator shows at `now` (seconds on `clock`) to a figure of
// `size`: its flags that are on, then its last trigger, then its played animation.
void animate(const AnimatorPart& animator, Clock clock, double now, Vec2 size, Look& look, Pose& pose);

// Whether what the animator shows at `now` on `clock` looks the same at every later
// moment: each look it has going has run its course. An attack, a burst and a break hand
// their time to the figure and never settle.
bool animationSettled(const AnimatorPart& animator, Clock clock, double now);

// Seconds since the newest of the animator's names showing `show` began, or < 0.
float secondsShowing(const AnimatorPart& animator, Show show, Clock clock, double now);

}  // namespace hg
