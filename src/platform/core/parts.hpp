#pragma once
// The data parts a scene object can carry besides its behaviours. Scene data
// fills them; the engine's services (physics, renderer, audio, UI) read them.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/drawing/animation.hpp"
#include "platform/core/event.hpp"
#include "platform/base/handle.hpp"
#include "platform/base/math.hpp"

class b2Body;

namespace hg {

// How far from the origin, in world units either way, anything may stand: floats
// there still resolve a thousandth of a unit, and the field is a few units across.
inline constexpr float kWorldReach = 10000.0f;
// The fastest anything may be set going, units a second: far past anything the game
// moves (Box2D moves a body at most 2 units a step anyway).
inline constexpr float kTopSpeed = 10000.0f;

// Places, turns and speeds the world can hold. Game arithmetic can go past them (a
// speed from data times a long time) or give no number at all; Box2D stops the game on
// either. A coordinate that is not a number keeps the one it had; one beyond the reach
// stops there; a turn past ten is taken round to the same direction.
inline float heldCoordinate(float wanted, float had) {
    return std::isfinite(wanted) ? std::clamp(wanted, -kWorldReach, kWorldReach) : had;
}
inline Vec3 heldPlace(Vec3 wanted, Vec3 had) {
    return {heldCoordinate(wanted.x, had.x), heldCoordinate(wanted.y, had.y), heldCoordinate(wanted.z, had.z)};
}
inline float heldTurn(float degrees, float had) {
    if (!std::isfinite(degrees)) return had;
    return std::abs(degrees) <= 3600.0f ? degrees : std::fmod(degrees, 360.0f);
}
// A velocity or force that is not a number is none; each part is held within `top`.
inline Vec2 heldVector(Vec2 wanted, float top) {
    if (!std::isfinite(wanted.x) || !std::isfinite(wanted.y)) return {};
    return {std::clamp(wanted.x, -top, top), std::clamp(wanted.y, -top, top)};
}

// How a body moves. Dynamic bodies are pushed by velocity or force and collide;
// moved bodies go where the game sets them (bullets, blades, sweeps) and never push;
// static bodies stand still (home, barrier).
enum class BodyKind { Dynamic, Moved, Static };

struct BodyPart {
    BodyKind kind = BodyKind::Dynamic;
    bool circle = true;
    float radius = 0.5f;        // world units, circle colliders
    Vec2 size{1.0f, 1.0f};      // world units, box colliders
    Vec2 offset{};              // collider centre relative to the object
    bool trigger = false;       // trigger colliders report begin/end only and never push
    bool fixedRotation = true;
    float density = 1.0f;
    float linearDamping = 0.0f;
    // Bodies touch only when each one's group is among those the other contacts: a
    // catcher that listens for coins alone hears nothing of the crowd passing through.
    int contactGroup = 0;             // 0 .. kContactGroups - 1
    std::vector<int> contactsWith;    // the groups it touches; empty: every group
    static constexpr int kContactGroups = 16;
    b2Body* body = nullptr;     // owned by the physics world
    Handle owner;               // the object whose contacts this body reports
};

struct SpritePart {
    std::string shape = "rect";  // the figure drawn (figure.hpp); a plain box when none has this name
    Color color{};
    Vec2 size{1.0f, 1.0f};       // world units
    int layer = 0;               // drawing order: higher layers are drawn on top
    bool visible = true;
};

// Records the triggers, flags and animations that game code sets; `shows`, from
// scene data, says what each name shows (animation.hpp), and the renderer draws it.
struct AnimatorPart {
    std::map<std::string, std::vector<Show>> shows;
    Color tint{1, 1, 1, 1};  // what the "tint" look multiplies colours by
    std::map<std::string, bool> flags;
    std::map<std::string, AnimTime> flagSetAt;  // a flag set again restarts its look
    std::string lastTrigger;
    AnimTime lastTriggerAt;
    std::string playing;  // a plain animation played from its start
    AnimTime playingSince;
};

struct AudioPart {
    std::string clip;             // the track or default clip
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnStart = false;
    bool playing = false;
    std::vector<std::string> clips;  // clips this source may play (data for sound players)
};

struct CameraPart {
    float orthographicSize = 5.0f;  // half the visible height, world units
    float fieldOfView = 60.0f;      // vertical, degrees
    Color background{0.1f, 0.1f, 0.12f, 1.0f};
    Color margin{0.0f, 0.0f, 0.0f, 1.0f};  // beside the field on screens wider than the reference
};

// Screen-space UI, laid out on the 720 x 1280 reference screen.
struct UiPart {
    Vec2 anchor{0.5f, 0.5f};  // point of the screen (0..1, origin top left) the rect hangs from
    Vec2 position{};          // rect centre relative to the anchor, reference pixels
    Vec2 size{100.0f, 100.0f};
    bool stretch = false;     // covers its parent's rect (the whole screen at the root), whatever the aspect
    bool world = false;       // hangs where its object stands in the world (a bar over an enemy), not from an anchor
    int order = 0;            // higher is drawn on top and hit first
    Color color{1, 1, 1, 0};  // panel or image colour; alpha 0 draws nothing
    std::string picture;      // image picture name
    bool image = false;
    float fillAmount = 1.0f;  // 0..1, for bars
    bool fillVertical = false;
    std::optional<std::string> text;
    float fontSize = 40.0f;
    Color textColor{1, 1, 1, 1};
    bool button = false;
    bool interactable = true;
    Event onClick;
};

}  // namespace hg
