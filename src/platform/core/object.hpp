#pragma once
// A scene object: name, contact tag, transform, parent, activation, data parts and
// behaviours. Objects live in the scene's pool and are reached through handles.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/base/handle.hpp"
#include "platform/base/math.hpp"
#include "platform/core/parts.hpp"

namespace hg {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, Handle handle, std::string name) : scene_(&scene), handle_(handle), name_(std::move(name)) {}
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    Handle handle() const { return handle_; }
    Scene& scene() const { return *scene_; }
    bool isTemplate() const { return template_; }

    // Transform. Positions are world units; children follow their parent's position.
    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 localPosition() const {
        follow();
        return local_;
    }
    void setLocalPosition(Vec3 local);
    float rotation() const {  // degrees, counter-clockwise
        follow();
        return rotation_;
    }
    void setRotation(float degrees);
    Vec2 localScale() const { return scale_; }
    void setLocalScale(Vec2 s) { scale_ = s; }

    GameObject* parent() const;
    const std::vector<Handle>& children() const { return children_; }
    // Moves the object under `parent` (none: to the root), keeping where it stands in the world.
    void setParent(GameObject* parent);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return active_ && (!parent_.valid() || parentActive()); }
    void setActive(bool on);

    bool persistent() const { return persistent_; }
    void setPersistent(bool on) { persistent_ = on; }

    // Removal happens at the end of the frame; until then the object is still found.
    void remove();
    bool removing() const { return removing_; }
    // `other` is removed along with this object, though it hangs elsewhere (an enemy's
    // bar on a canvas): what belongs to a removed object never outlives it.
    void removeAlong(Handle other) { removedAlong_.push_back(other); }

    // Behaviours, one per class.
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    Behaviour* behaviour(const std::string& className) const;
    template <class T>
    T* get() const {
        return static_cast<T*>(behaviour(T::kClassName));
    }

    // Physics.
    void setVelocity(Vec2 v);
    Vec2 velocity() const;
    void addForce(Vec2 f);
    void setColliderTrigger(bool trigger);

    // Animation: named triggers and bool flags, and plain animations played from the start.
    void setAnimTrigger(const std::string& name);
    void setAnimBool(const std::string& name, bool value);
    void playAnimation(const std::string& name);

    // Audio: a clip played once (layered over others) or the source's own track.
    void playOneShot(const std::string& clip);
    void playTrack();
    void stopTrack();
    // Its track and its one-shots stop: the object is going or going to sleep.
    void silence();
    void setVolume(float volume);  // reaches the track if it plays

private:
    friend class Scene;
    void syncBodyTransform();
    void takeBodyTransform() const;  // after a world step: where the body went
    // A root's moving body is where the object is: the body's place is taken when the
    // object's transform is first wanted after a step, not for every object after every step.
    void follow() const {
        if (follows_) followBody();
    }
    void followBody() const;
    // The body stops or starts moving with the world; what it did while enabled is taken first.
    void enableBody(bool on);
    bool parentActive() const;
    // The scene hears when the object's activity in the hierarchy has changed from `was`.
    void tellActivation(bool was);

    // What the passes of every step read comes first, so that a step touches few cache lines per object.
    Scene* scene_;
    Handle handle_;
    Handle parent_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    mutable Vec3 local_{};
    mutable float rotation_ = 0.0f;
    mutable std::uint32_t followedStep_ = 0;  // the world step whose place of the body the transform holds
    std::uint16_t hooks_ = 0;  // every hook one of its behaviours overrides
    bool follows_ = false;     // a root with a created, moving body
    bool bodyChild_ = false;   // a child with a created, moving body: its transform is taken after each step
    bool active_ = true;
    bool removing_ = false;
    bool template_ = false;
    bool staged_ = false;  // built by a scene load that has not committed yet
    std::string tag_ = "Untagged";

public:
    std::optional<BodyPart> body;

private:
    std::string name_;
    Vec2 scale_{1.0f, 1.0f};
    std::vector<Handle> children_;
    std::vector<Handle> removedAlong_;
    bool persistent_ = false;
    bool awaitingStart_ = false;  // listed among the objects with behaviours before their first frame
    std::uint64_t order_ = 0;     // when it joined the scene's passes

public:
    std::optional<SpritePart> sprite;
    std::optional<AnimatorPart> animator;
    std::optional<AudioPart> audio;
    std::optional<CameraPart> camera;
    // Comes with the object's data (its scene or template), before it joins the scene,
    // which keeps its UI objects apart for touches.
    std::optional<UiPart> ui;
};

}  // namespace hg
