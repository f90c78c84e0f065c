/*
 * Turns a behaviour's requests into changes the scene can act on. Enabling, holding a velocity and
 * hearing frames change the state here first and tell the scene afterwards, so that it finds the
 * new values. Routines, events and named calls go through the object to the scene, and so need an
 * attached behaviour.
 */
#include "platform/core/behaviour.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"

namespace hg {

Scene& Behaviour::scene() const { return object_->scene(); }
Engine& Behaviour::engine() const { return object_->scene().engine(); }

void Behaviour::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (held_ && object_) scene().heldChanged(*this);
    // A behaviour not yet attached (a template's copy being built) has no scene to trace to.
    if (object_)
        engine().traceWrite("enable", [&] {
            return Json({{"object", object_->name()}, {"class", class_->name}, {"value", on}});
        });
}

void Behaviour::holdVelocity(std::optional<Vec2> velocity) {
    held_ = velocity;
    // The class's own mask decides whether the bit comes back, so releasing a velocity cannot give
    // a physics step to a class that overrides none.
    hooks_ = velocity ? hooks_ & ~kHookPhysicsStep : hooks_ | (class_->hooks & kHookPhysicsStep);
    scene().heldChanged(*this);
}

void Behaviour::hearFrames(bool on) {
    const std::uint16_t hooks = on ? hooks_ | (class_->hooks & kHookFrame) : hooks_ & ~kHookFrame;
    if (hooks == hooks_) return;
    hooks_ = hooks;
    scene().framesChanged(*this);
}

void Behaviour::start(Routine routine) { scene().routines().start(object_->handle(), std::move(routine)); }

void Behaviour::fire(const Event& event, const char* fieldName) { scene().fire(*this, event, fieldName); }

// The declaration is checked before the object is looked up, so an undeclared call throws even
// when its target is gone.
void Behaviour::call(const NamedCall& c) {
    const ClassInfo* cls = engine().registry().find(c.cls);
    const HandlerInfo* handler = cls ? cls->handler(c.handler) : nullptr;
    // An undeclared call was never checked against a scene: a programming error, refused outright.
    if (!class_->declares(c) || !handler)
        throw std::logic_error(class_->name + " calls " + c.cls + "." + c.handler + " on \"" + c.object +
                               "\", which it does not declare or no class has");
    if (GameObject* target = scene().find(c.object)) scene().call(*target, *cls, *handler);
}

}  // namespace hg
