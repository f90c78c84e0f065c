#pragma once
// The live scene: a pool of objects and templates reached by handles, the
// lifecycle passes over them, physics, routines and wired events.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/handle.hpp"
#include "platform/core/object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/routine_scheduler.hpp"

namespace hg {

class Engine;
const ClassInfo* engineRegistryFind(const Engine& engine, const std::string& name);

class Scene {
public:
    using ContactHook = void (Behaviour::*)(const Contact&);

    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    Physics& physics() { return physics_; }
    RoutineScheduler& routines() { return routines_; }

    // Look-up. find() and withTag() see active live objects only; get() sees anything not yet destroyed.
    GameObject* get(Handle h) const {
        if (h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.object.get() : nullptr;
    }
    GameObject* get(ObjectRef r) const { return get(r.handle); }
    GameObject* get(TemplateRef r) const { return get(r.handle); }
    GameObject* find(std::string_view name) const;
    std::vector<GameObject*> withTag(const std::string& tag) const;
    std::size_t countTag(const std::string& tag) const;  // live objects, active or not
    GameObject* findTemplate(const std::string& name) const;
    const std::vector<Handle>& objects() const { return objects_; }
    // The live objects with a UI part, in creation order: what a touch may land on.
    const std::vector<Handle>& uiObjects() const { return uiObjects_; }
    std::vector<GameObject*> templates() const;
    // How scene data names a reference: "Name", "@Template", or null when it is gone.
    Json referenceName(Handle h) const;
    Json bindingJson(const Binding& b) const;

    // Creation. Objects made during a pass join the passes after it.
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
    Behaviour& addBehaviour(GameObject& object, const ClassInfo& cls);
    template <class T>
    T& addBehaviour(GameObject& object);
    void addBody(GameObject& object);
    // Creates a copy of a template at a world position; its creation steps run now.
    GameObject* instantiate(TemplateRef t, Vec3 position, float rotation = 0.0f);
    // The same as a child of `parent`, at the template's own placement relative to it
    // (a button made under a panel).
    GameObject* instantiate(TemplateRef t, GameObject& parent);

    // Wired events and handler calls.
    void fire(const Behaviour& source, const Event& event, const char* field);
    // The same for an event that is not a behaviour's field (a button's onClick); `owner` and `cls` name it in the trace.
    void fire(const std::string& owner, const std::string& cls, const Event& event, const char* field);
    void call(GameObject& target, const ClassInfo& cls, const HandlerInfo& handler);

    // Lifecycle passes, driven by the engine in the order written in Engine::frame.
    void runCreation(GameObject& object);
    void runFirstFrames();
    void runPhysicsStep(float dt);
    void runRoutines();
    void runFrames(float dt);
    void runFocusLost();
    void runRemovals();

    // Scene change: everything but persistent objects goes at once (between frames).
    void clearForLoad();
    // Objects built by a load that has not committed yet.
    GameObject& stage(const std::string& name, GameObject* parent, bool asTemplate);
    void discardStaged();
    void commitStaged();

    void onActivated(GameObject& object);
    void onDeactivated(GameObject& object);
    // The behaviour has turned its frames off or on again.
    void framesChanged(const Behaviour& b);
    // The object was asked to go at the end of the frame.
    void onRemoving(GameObject& object) { removals_.push_back(object.handle()); }
    // The object's body was made or it changed parent: whether its transform follows its body on
    // its own (a root) or is taken after each step (a child).
    void updateFollowing(GameObject& object);
    // A behaviour's held velocity, or whether it may be given, has changed.
    void heldChanged(Behaviour& b);

private:
    struct Slot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 1;
    };
    GameObject& allocate(const std::string& name, GameObject* parent);
    // Copies a template's tree under `parent` (none: a root); `place` sets the copy's
    // local position and rotation before its creation steps run.
    template <class Place>
    GameObject* copyTemplate(TemplateRef t, GameObject* parent, Place place);
    void destroyNow(GameObject& object);
    // A live object joins the lifecycle passes, after every object already in them.
    void join(GameObject& object);
    void markCreated(Behaviour& b);
    void startBehaviours(GameObject& object);
    void deliver(const ContactReport& r);
    template <ContactHook Call, std::uint16_t Hook>
    void deliverAs(const ContactReport& r);
    template <class F>
    void forEachHook(std::uint16_t hook, F&& f);
    template <class F>
    void runHook(Handle h, std::uint16_t hook, F& f);
    // The velocity the object's body is given before each world step, from its behaviours.
    void holdBody(GameObject& object);
    // The object's behaviours take physics steps now and did not when it joined the passes.
    void listStepper(GameObject& object);
    void updateSteppers();

    // The behaviours whose class hears frames, in the order of a walk over the objects and
    // each one's behaviours: the frame pass visits these alone. The object's pointer is
    // only a hint for prefetching; the handle says whether it is still there.
    struct Framed {
        Handle handle;
        const GameObject* object;
        Behaviour* behaviour;
        bool off;  // its frames are turned off
    };
    void listFramed(GameObject& object);
    // Lists drop what is gone once objects have been destroyed.
    void pruneLists();

    // An object and its place in the order objects joined the scene.
    struct Joined {
        std::uint64_t order;
        Handle handle;
    };

    Engine& engine_;
    Physics physics_;
    RoutineScheduler routines_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<Handle> objects_;    // live scene objects, in creation order
    std::vector<Handle> templates_;  // root templates
    std::vector<Handle> staged_;
    std::vector<ContactReport> ends_;
    std::uint64_t nextOrder_ = 0;
    // Objects with created behaviours that have not had their first frame yet: a heap,
    // earliest joined on top.
    std::vector<Joined> unstarted_;
    // The objects the physics-step pass visits, in the order they joined. Objects that start
    // taking steps after they joined wait in `newSteppers_`, and those that stop are dropped,
    // when the next pass begins.
    std::vector<Joined> steppers_;
    std::vector<Joined> newSteppers_;
    bool steppersStale_ = false;
    std::vector<Framed> framed_;
    bool framedStale_ = false;    // a behaviour came to an object already listed: rebuilt before the next pass
    std::vector<Handle> removals_;   // asked to go this frame, in the order asked
    std::vector<Handle> uiObjects_;
    // The live objects of each name, in creation order: a look-up by name never walks the crowd.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<Handle>, NameHash, std::equal_to<>> named_;
    std::size_t bodyChildren_ = 0;      // objects whose transform is taken after each step
    std::uint64_t destroyed_ = 0;       // objects destroyed so far: a pass re-checks its handles only when it grew
};

template <class T>
T& Scene::addBehaviour(GameObject& object) {
    return static_cast<T&>(addBehaviour(object, *engineRegistryFind(engine_, T::kClassName)));
}

}  // namespace hg
