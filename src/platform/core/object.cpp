/*
 * Carries out what game code asks of a scene object and keeps its transform, physics body and
 * activity in step. The transform is stored relative to the parent; where a body moves the object,
 * its latest place is taken before the transform is read or changed, and a change is then pushed
 * to the body and to those of the children. The scene is told of changed activity and of removal.
 * Animation calls record names and times, while sound calls go to the audio output under the
 * object's address.
 */
#include "platform/core/object.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine.hpp"
#include "platform/core/scene.hpp"

namespace hg {

GameObject* GameObject::parent() const { return scene_->get(parent_); }

void GameObject::setParent(GameObject* parent) {
    GameObject* old = this->parent();
    if (parent == old) return;
    // Meeting this object on the way up would close a loop, which position() and
    // activeInHierarchy() could never leave.
    for (const GameObject* p = parent; p; p = p->parent())
        if (p == this) throw std::logic_error(name_ + " cannot hang under itself");
    // Both are worked out through the old parent, so they are taken before the link changes. An
    // object at x 5 put under a parent at x 3 gets a local x of 2.
    const Vec3 world = position();
    const bool was = activeInHierarchy();
    if (old) std::erase(old->children_, handle_);
    parent_ = parent ? parent->handle() : Handle{};
    if (parent) parent->children_.push_back(handle_);
    local_ = parent ? world - parent->position() : world;
    scene_->updateFollowing(*this);
    tellActivation(was);
}

void GameObject::followBody() const {
    const std::uint32_t step = scene_->physics().steps();
    if (followedStep_ == step || !body->body->IsEnabled()) return;
    followedStep_ = step;
    takeBodyTransform();
}

void GameObject::enableBody(bool on) {
    if (!body || !body->body || body->body->IsEnabled() == on) return;
    if (on) {
        // A disabled body did not move: the transform already holds its place.
        followedStep_ = scene_->physics().steps();
    } else {
        // The body's last place is taken while it is still enabled, because followBody() passes
        // over a disabled one.
        follow();
    }
    scene_->physics().setEnabled(*body, on);
}

Vec3 GameObject::position() const {
    follow();
    const GameObject* p = parent();
    return p ? p->position() + local_ : local_;
}

void GameObject::setPosition(Vec3 world) {
    // A coordinate that is not a number falls back to the local one, which must therefore be up to
    // date first.
    follow();
    const GameObject* p = parent();
    local_ = heldPlace(p ? world - p->position() : world, local_);
    syncBodyTransform();
}

void GameObject::setLocalPosition(Vec3 local) {
    follow();
    local_ = heldPlace(local, local_);
    syncBodyTransform();
}

void GameObject::setRotation(float degrees) {
    // The place is wanted too, though only the turn changes: syncBodyTransform() sends both, and
    // an old place would pull the body back.
    follow();
    rotation_ = heldTurn(degrees, rotation_);
    syncBodyTransform();
}

// The body is flat, so z stays the object's own. Its angle is in radians: 1.5708 becomes about 90
// degrees. With fixed rotation the turn that the game set is kept.
void GameObject::takeBodyTransform() const {
    const b2Vec2 p = body->body->GetPosition();
    const GameObject* parentObject = parent();
    const Vec3 base = parentObject ? parentObject->position() : Vec3{};
    local_ = {p.x - base.x, p.y - base.y, local_.z};
    if (!body->fixedRotation) rotation_ = body->body->GetAngle() * 57.29578f;
}

// Goes down the whole subtree, since a child's world place shifts with its parent's. The turn sent
// is each object's own, without the parent's added.
void GameObject::syncBodyTransform() {
    if (body && body->body) scene_->physics().setTransform(*body, position().xy(), rotation_);
    for (Handle c : children_)
        if (GameObject* child = scene_->get(c)) child->syncBodyTransform();
}

bool GameObject::parentActive() const {
    const GameObject* p = parent();
    return !p || p->activeInHierarchy();
}

void GameObject::setActive(bool on) {
    if (active_ == on) return;
    const bool was = activeInHierarchy();
    active_ = on;
    tellActivation(was);
}

// The caller takes `was` before its change. Switching on a child of an inactive parent alters
// nothing in the hierarchy, so the scene does not hear of it.
void GameObject::tellActivation(bool was) {
    const bool now = activeInHierarchy();
    if (template_ || staged_ || was == now) return;
    if (now)
        scene_->onActivated(*this);
    else
        scene_->onDeactivated(*this);
}

void GameObject::remove() {
    if (template_) return;
    // Told once, while removing() still reads false; a repeated remove() skips this but goes
    // through the rest again.
    if (!removing_) scene_->onRemoving(*this);
    removing_ = true;
    // A removed object stops touching anything and its routines end at once, though
    // it lives to the end of the frame.
    enableBody(false);
    scene_->routines().stopOwner(handle_);
    for (Handle c : children_)
        if (GameObject* child = scene_->get(c)) child->remove();
    // The removing() check ends the recursion when two objects are each to be removed along with
    // the other.
    for (Handle h : removedAlong_)
        if (GameObject* along = scene_->get(h); along && !along->removing()) along->remove();
}

Behaviour* GameObject::behaviour(const std::string& className) const {
    // The exact class name must match, not a base's; get<T>() rests its static_cast on that.
    for (const auto& b : behaviours_)
        if (b->classInfo().name == className) return b.get();
    return nullptr;
}

void GameObject::setVelocity(Vec2 v) {
    const Vec2 held = heldVector(v, kTopSpeed);
    if (body && body->body) body->body->SetLinearVelocity(b2Vec2(held.x, held.y));
}

Vec2 GameObject::velocity() const {
    if (!body || !body->body) return {};
    const b2Vec2 v = body->body->GetLinearVelocity();
    return {v.x, v.y};
}

void GameObject::addForce(Vec2 f) {
    // A force that would leave the top speed in one step is the one that reaches it.
    if (!body || !body->body) return;
    // Force is mass times speed over time: with a step of 0.02 s, a mass of 2 allows 1,000,000 on
    // each axis.
    const float most = kTopSpeed * body->body->GetMass() / static_cast<float>(Physics::kStep);
    // A mass of zero gives no usable limit, so the top speed's own number serves as one.
    const Vec2 held = heldVector(f, std::isfinite(most) && most > 0.0f ? most : kTopSpeed);
    body->body->ApplyForceToCenter(b2Vec2(held.x, held.y), true);
}

void GameObject::setColliderTrigger(bool trigger) {
    if (body) scene_->physics().setTrigger(*body, trigger);
}

namespace {
AnimTime now(Scene& scene) { return {scene.engine().gameTime(), scene.engine().unscaledTime()}; }
}  // namespace

void GameObject::setAnimTrigger(const std::string& name) {
    // Made on first use, so a trigger is recorded even on an object that had no animator part.
    if (!animator) animator.emplace();
    animator->lastTrigger = name;
    animator->lastTriggerAt = now(*scene_);
    scene_->engine().traceWrite("anim", [&] { return Json({{"object", name_}, {"trigger", name}}); });
}

void GameObject::setAnimBool(const std::string& name, bool value) {
    if (!animator) animator.emplace();
    animator->flags[name] = value;
    animator->flagSetAt[name] = now(*scene_);
    scene_->engine().traceWrite("anim", [&] { return Json({{"object", name_}, {"flag", name}, {"value", value}}); });
}

void GameObject::playAnimation(const std::string& name) {
    if (!animator) animator.emplace();
    animator->playing = name;
    animator->playingSince = now(*scene_);
    scene_->engine().traceWrite("anim", [&] { return Json({{"object", name_}, {"play", name}}); });
}

void GameObject::playOneShot(const std::string& clip) {
    // Without an audio part the clip still plays, at plain pitch and volume; playTrack() does
    // nothing then, since the part names its clip.
    const float pitch = audio ? audio->pitch : 1.0f;
    const float volume = audio ? audio->volume : 1.0f;
    scene_->engine().traceWrite("sound", [&] { return Json({{"object", name_}, {"clip", clip}, {"pitch", pitch}}); });
    scene_->engine().audio().playOnce(reinterpret_cast<std::uintptr_t>(this), clip, pitch, volume);
}

void GameObject::playTrack() {
    if (!audio) return;
    audio->playing = true;
    scene_->engine().traceWrite("sound", [&] { return Json({{"object", name_}, {"clip", audio->clip}, {"pitch", audio->pitch}, {"track", true}}); });
    scene_->engine().audio().playTrack(reinterpret_cast<std::uintptr_t>(this), audio->clip, audio->loop, audio->pitch,
                                       audio->volume);
}

void GameObject::setVolume(float volume) {
    if (!audio) audio.emplace();
    audio->volume = volume;
    // The volume is kept even when no track plays, and the next playTrack() hands it over.
    if (audio->playing) scene_->engine().audio().setTrackVolume(reinterpret_cast<std::uintptr_t>(this), volume);
}

void GameObject::stopTrack() {
    if (!audio) return;
    audio->playing = false;
    scene_->engine().audio().stopTrack(reinterpret_cast<std::uintptr_t>(this));
}

void GameObject::silence() {
    if (audio && audio->playing) stopTrack();
    // Done even without an audio part, since playOneShot() does not need one.
    scene_->engine().audio().stopOneShots(reinterpret_cast<std::uintptr_t>(this));
}

}  // namespace hg
