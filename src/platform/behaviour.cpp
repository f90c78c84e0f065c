/*
 * Passes a behaviour's requests through its object to the scene, with routines filed under the
 * object's handle; all but setEnabled() need the behaviour to be attached first.
 */
#include "platform/behaviour.hpp"

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/scene.hpp"

namespace hg {

Scene& Behaviour::scene() const { return object_->scene(); }
Engine& Behaviour::engine() const { return object_->scene().engine(); }

void Behaviour::setEnabled(bool on) { enabled_ = on; }

void Behaviour::start(Routine routine) { scene().routines().start(object_->handle(), std::move(routine)); }

void Behaviour::fire(const Event& event, const char* fieldName) { scene().fire(*this, event, fieldName); }

}  // namespace hg
