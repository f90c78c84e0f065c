#pragma once
// A behaviour sits on a scene object; the engine calls its hooks on one thread.
//
//   onCreate        when its object first becomes active in a loaded scene (or is created
//                   from a template), before any first frame of that scene
//   onFirstFrame    at the next frame after creation, once the behaviour is enabled
//   onFrame         every frame, with the frame's game time (zero at time scale 0)
//   onPhysicsStep   every 0.02 s of game time
//   onContact*      solid contacts: begin, continue (once per physics step), end
//   onTrigger*      trigger contacts: begin, end
//   onFocusLost     the player left the game (another window, a call, the home screen);
//                   nothing runs while away, and the game is not told when they return
//
// Disabled behaviours and behaviours of inactive objects get no hooks; their
// handlers can still be called through wired events.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/core/event.hpp"
#include "platform/base/handle.hpp"
#include "platform/base/math.hpp"
#include "platform/core/routine.hpp"

namespace hg {

class Engine;
class GameObject;
class Scene;
struct ClassInfo;
struct NamedCall;

struct Contact {
    GameObject& other;
    const std::string& otherTag;
};

class Behaviour {
public:
    Behaviour() = default;
    // A copy (a template instantiated) belongs to no object until the scene attaches it.
    Behaviour(const Behaviour& other) : enabled_(other.enabled_) {}
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour() = default;

    virtual void onCreate() {}
    virtual void onFirstFrame() {}
    virtual void onFrame(float /*dt*/) {}
    virtual void onPhysicsStep(float /*dt*/) {}
    virtual void onContactBegin(const Contact&) {}
    virtual void onContactContinue(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}
    virtual void onTriggerBegin(const Contact&) {}
    virtual void onTriggerEnd(const Contact&) {}
    virtual void onFocusLost() {}
    // Its fields were written by name from outside the game's code (a script's `set`).
    virtual void onFieldWritten() {}

    GameObject& object() const { return *object_; }
    Scene& scene() const;
    Engine& engine() const;
    const ClassInfo& classInfo() const { return *class_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // For a physics step that only gives its own object's body one velocity. The platform
    // gives it before every world step for as long as this behaviour would get physics
    // steps (enabled, started, its object active and not being removed), and onPhysicsStep
    // is not called meanwhile: a crowd's walk costs no call per walker per step. None:
    // onPhysicsStep is called again.
    void holdVelocity(std::optional<Vec2> velocity);
    // For an onFrame with nothing to do for a while (a countdown that runs only in some
    // state): while it is off, the frame pass goes by without touching the behaviour.
    void hearFrames(bool on);

    // Starts a timed routine owned by this behaviour's object; it runs at once up to its first wait.
    void start(Routine routine);
    // Fires a wired event field of this behaviour.
    void fire(const Event& event, const char* fieldName);
    // Calls a handler on a named scene object, as a wired event would. The class must
    // declare the call (the loader has checked it against the scene); an object that
    // is inactive or gone at this moment is not called.
    void call(const NamedCall& c);

private:
    friend class Scene;
    GameObject* object_ = nullptr;
    const ClassInfo* class_ = nullptr;
    std::uint16_t hooks_ = 0;  // the class's, less the physics step while a velocity is held
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    std::optional<Vec2> held_;
};

// The hooks a class overrides. The scene calls only those: a crowd of walkers that
// never handle a trigger costs no trigger dispatch.
enum Hook : std::uint16_t {
    kHookFirstFrame = 1 << 0,
    kHookFrame = 1 << 1,
    kHookPhysicsStep = 1 << 2,
    kHookContactBegin = 1 << 3,
    kHookContactContinue = 1 << 4,
    kHookContactEnd = 1 << 5,
    kHookTriggerBegin = 1 << 6,
    kHookTriggerEnd = 1 << 7,
    kHookFocusLost = 1 << 8,
    kAllHooks = 0x1ff,
};

// A hook the class (or a base between it and Behaviour) overrides names that class, not Behaviour.
template <class T>
constexpr std::uint16_t hooksOf() {
    constexpr auto own = [](auto member, Hook hook) -> std::uint16_t {
        using Base = void (Behaviour::*)();
        using BaseDt = void (Behaviour::*)(float);
        using BaseContact = void (Behaviour::*)(const Contact&);
        using M = decltype(member);
        return std::is_same_v<M, Base> || std::is_same_v<M, BaseDt> || std::is_same_v<M, BaseContact> ? 0 : hook;
    };
    return own(&T::onFirstFrame, kHookFirstFrame) | own(&T::onFrame, kHookFrame) |
           own(&T::onPhysicsStep, kHookPhysicsStep) | own(&T::onContactBegin, kHookContactBegin) |
           own(&T::onContactContinue, kHookContactContinue) | own(&T::onContactEnd, kHookContactEnd) |
           own(&T::onTriggerBegin, kHookTriggerBegin) | own(&T::onTriggerEnd, kHookTriggerEnd) |
           own(&T::onFocusLost, kHookFocusLost);
}

// Fires an event field by its member name, so the trace can name it.
#define FIRE(event) fire(event, #event)

}  // namespace hg
