/*
 * Keeps game objects in a pool of slots and drives their behaviours through creation, first-frame,
 * physics, frame and removal passes. A handle pairs a slot index with a generation, so a pass can
 * tell after a hook whether its object is still there. An object takes part once join() has given
 * it an order number and listed it; templates and staged objects stay out. New scene content is
 * built with stage(), then joins in commitStaged() or is dropped by discardStaged(). Ordinary
 * removals are collected and carried out by runRemovals(), whereas clearForLoad() destroys at
 * once.
 */
#include "platform/core/scene.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/engine.hpp"

namespace hg {

// The scheduler holds a reference to the engine's game time, not a copy, so waits follow the clock
// as it advances.
Scene::Scene(Engine& engine) : engine_(engine), routines_(engine.gameTimeRef()) {}

Scene::~Scene() {
    // Routines may hold handles into the pool: stop them before the objects go.
    for (const Slot& s : slots_)
        if (s.object) routines_.stopOwner(s.object->handle());
    // Bodies are taken out by hand while the objects still hold their body data; physics_ itself
    // is destroyed after slots_.
    for (Slot& s : slots_)
        if (s.object && s.object->body) physics_.removeBody(*s.object->body);
}

GameObject* Scene::find(std::string_view name) const {
    const auto named = named_.find(name);
    if (named == named_.end()) return nullptr;
    // Handles are listed in join order, so of several active namesakes the earliest joined wins;
    // inactive ones are passed over.
    for (Handle h : named->second)
        if (GameObject* o = get(h); o && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::withTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (Handle h : objects_) {
        GameObject* o = get(h);
        if (o && o->tag() == tag && o->activeInHierarchy()) out.push_back(o);
    }
    return out;
}

std::size_t Scene::countTag(const std::string& tag) const {
    std::size_t n = 0;
    for (Handle h : objects_) {
        const GameObject* o = get(h);
        if (o && o->tag() == tag) ++n;
    }
    return n;
}

// Returns the first root template of that name. A template's children are not in this list and
// cannot be found here.
GameObject* Scene::findTemplate(const std::string& name) const {
    for (Handle h : templates_) {
        GameObject* o = get(h);
        if (o && o->name() == name) return o;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::templates() const {
    std::vector<GameObject*> out;
    for (Handle h : templates_)
        if (GameObject* o = get(h)) out.push_back(o);
    return out;
}

Json Scene::referenceName(Handle h) const {
    const GameObject* o = get(h);
    if (!o) return nullptr;
    return o->isTemplate() ? Json("@" + o->name()) : Json(o->name());
}

Json Scene::bindingJson(const Binding& b) const {
    return {{"object", referenceName(b.target)}, {"class", b.cls->name}, {"handler", b.handler->name}};
}

// Takes the last freed slot or grows the pool. The generation was raised when the slot's former
// object went: once {5, 1} is destroyed, slot 5 hands out {5, 2} and the old handle finds nothing.
// Objects live behind unique_ptr, so references to them survive a reallocation of slots_.
GameObject& Scene::allocate(const std::string& name, GameObject* parent) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object = std::make_unique<GameObject>(*this, Handle{index, slot.generation}, name);
    GameObject& o = *slot.object;
    if (parent) {
        // A child takes over its parent's template and staged state, so that a tree stays in or
        // out of the passes together.
        o.parent_ = parent->handle();
        o.template_ = parent->template_;
        o.staged_ = parent->staged_;
        parent->children_.push_back(o.handle());
    }
    return o;
}

GameObject& Scene::createObject(const std::string& name, GameObject* parent) {
    GameObject& o = allocate(name, parent);
    if (!o.template_ && !o.staged_) join(o);
    return o;
}

// Order numbers rise by one per join and are not reused, so sorting by them restores join order.
// The hooks, UI part and behaviours present now decide which lists the object enters, so they must
// be filled in before the call; behaviours that come later are listed by addBehaviour().
void Scene::join(GameObject& object) {
    object.order_ = nextOrder_++;
    objects_.push_back(object.handle());
    // The last to join comes last: a pass under way does not reach it.
    if (object.hooks_ & kHookPhysicsStep) steppers_.push_back({object.order_, object.handle()});
    if (object.ui) uiObjects_.push_back(object.handle());
    named_[object.name_].push_back(object.handle());
    listFramed(object);
}

void Scene::listStepper(GameObject& object) {
    // Objects that have not joined are skipped, since join() reads their hooks_ when they do.
    if (!object.template_ && !object.staged_) newSteppers_.push_back({object.order_, object.handle()});
}

void Scene::updateSteppers() {
    if (!steppersStale_ && newSteppers_.empty()) return;
    steppers_.insert(steppers_.end(), newSteppers_.begin(), newSteppers_.end());
    newSteppers_.clear();
    steppersStale_ = false;
    const auto earlier = [](const Joined& x, const Joined& y) { return x.order < y.order; };
    const auto same = [](const Joined& x, const Joined& y) { return x.order == y.order; };
    std::sort(steppers_.begin(), steppers_.end(), earlier);
    // An object that stopped and started again between two passes is in both lists. Its entries
    // have equal order, so the sort has put them side by side.
    steppers_.erase(std::unique(steppers_.begin(), steppers_.end(), same), steppers_.end());
    std::erase_if(steppers_, [this](const Joined& s) {
        const GameObject* o = get(s.handle);
        return !o || !(o->hooks_ & kHookPhysicsStep);
    });
}

// Rebuilds the object's mask as the union of its behaviours' masks and touches the stepper list
// only if the physics-step bit flipped. With two stepping behaviours, turning one off leaves the
// bit set and the list as it was.
void Scene::heldChanged(Behaviour& b) {
    GameObject& o = *b.object_;
    const bool stepped = o.hooks_ & kHookPhysicsStep;
    o.hooks_ = 0;
    for (const auto& each : o.behaviours_) o.hooks_ |= each->hooks_;
    if (const bool steps = o.hooks_ & kHookPhysicsStep; steps != stepped) {
        // Neither case edits steppers_ itself: a pass may be walking it by index, and
        // updateSteppers() settles both before the next one.
        if (steps)
            listStepper(o);
        else
            steppersStale_ = true;
    }
    holdBody(o);
}

void Scene::holdBody(GameObject& o) {
    if (!o.body || !o.body->body) return;
    // Stays empty when no behaviour qualifies, which tells physics that no velocity is held. When
    // several do, the last in the object's list wins.
    std::optional<Vec2> velocity;
    for (const auto& b : o.behaviours_)
        if (b->held_ && b->enabled_ && b->started_) velocity = b->held_;
    physics_.holdVelocity(*o.body, velocity);
}

void Scene::listFramed(GameObject& object) {
    // The class mask decides who is listed and the behaviour's own mask sets only the off flag, so
    // frames can be turned on again without a rebuild.
    for (const auto& b : object.behaviours_)
        if (b->class_->hooks & kHookFrame) framed_.push_back({object.handle(), &object, b.get(), !(b->hooks_ & kHookFrame)});
}

void Scene::framesChanged(const Behaviour& b) {
    // The newest come last, and they are the ones that turn their frames off first.
    const auto listed = std::find_if(framed_.rbegin(), framed_.rend(), [&b](const Framed& f) { return f.behaviour == &b; });
    if (listed != framed_.rend()) listed->off = !(b.hooks_ & kHookFrame);
}

void Scene::pruneLists() {
    // Entries hold raw pointers that may outlive their object, so the handle alone is tested.
    std::erase_if(framed_, [this](const Framed& f) { return get(f.handle) == nullptr; });
    std::erase_if(uiObjects_, [this](Handle h) { return get(h) == nullptr; });
}

void Scene::markCreated(Behaviour& b) {
    b.created_ = true;
    GameObject& o = *b.object_;
    // One heap entry stands for the object however many behaviours it has. The flag stays set
    // until runFirstFrames() finds none left to start.
    if (o.awaitingStart_) return;
    o.awaitingStart_ = true;
    unstarted_.push_back({o.order_, o.handle()});
    // The standard heap keeps the largest on top, so the comparison is reversed to bring up the
    // lowest order.
    std::push_heap(unstarted_.begin(), unstarted_.end(), [](const Joined& x, const Joined& y) { return x.order > y.order; });
}

Behaviour& Scene::addBehaviour(GameObject& object, const ClassInfo& cls) {
    object.behaviours_.push_back(cls.make());
    // Worked out before the class's hooks are merged in; afterwards the object would seem to have
    // been stepping already.
    const bool startsStepping = (cls.hooks & kHookPhysicsStep) && !(object.hooks_ & kHookPhysicsStep);
    object.hooks_ |= cls.hooks;
    if (startsStepping) listStepper(object);
    Behaviour& b = *object.behaviours_.back();
    b.object_ = &object;
    b.class_ = &cls;
    b.hooks_ = cls.hooks;
    const bool joined = !object.template_ && !object.staged_;
    // The newest object's behaviours come last in the frame list; anywhere else the list is rebuilt.
    if (joined && (cls.hooks & kHookFrame)) {
        if (objects_.back() == object.handle())
            framed_.push_back({object.handle(), &object, &b, false});
        else
            framedStale_ = true;
    }
    // A behaviour added to a running object is created at once, like one that came with it.
    if (joined && object.activeInHierarchy()) {
        // Marked before the hook runs, so a creation pass set off from inside onCreate() does not
        // create it again.
        markCreated(b);
        engine_.dispatch([&b] { b.onCreate(); });
    }
    return b;
}

void Scene::addBody(GameObject& object) {
    if (!object.body || object.body->body) return;
    // A template or inactive object still gets its body, but a disabled one.
    const bool enabled = !object.template_ && !object.staged_ && !object.removing_ && object.activeInHierarchy();
    physics_.addBody(object.handle(), *object.body, object.position().xy(), object.rotation(), enabled);
    updateFollowing(object);
    // holdBody() does nothing without a body, so a velocity held before this point is applied now.
    holdBody(object);
}

void Scene::updateFollowing(GameObject& o) {
    const bool moving = o.body && o.body->body && o.body->kind != BodyKind::Static;
    const bool child = moving && o.parent_.valid();
    // Compared with the stored flag, so repeated calls do not count an object twice. While the
    // count is zero, runPhysicsStep() skips its walk over the objects.
    if (child != o.bodyChild_) child ? ++bodyChildren_ : --bodyChildren_;
    o.bodyChild_ = child;
    o.follows_ = moving && !child;
    o.followedStep_ = physics_.steps();
}

namespace {
Json traceObject(const GameObject& o) {
    const Vec3 p = o.position();
    return {{"id", o.handle().index}, {"name", o.name()}, {"tag", o.tag()}, {"x", p.x}, {"y", p.y}};
}
}  // namespace

GameObject* Scene::instantiate(TemplateRef t, Vec3 position, float rotation) {
    // The place is set before the creation steps, so onCreate() already sees it.
    return copyTemplate(t, nullptr, [&](GameObject& root) {
        root.local_ = heldPlace(position, {});
        root.rotation_ = heldTurn(rotation, 0.0f);
    });
}

GameObject* Scene::instantiate(TemplateRef t, GameObject& parent) {
    return copyTemplate(t, &parent, [](GameObject&) {});
}

// Works in phases: copy the whole tree, place the root, remap references, make bodies, then run
// creation. Returns null when the template is gone, or when the copy was destroyed by its own
// creation steps.
template <class Place>
GameObject* Scene::copyTemplate(TemplateRef t, GameObject* under, Place place) {
    GameObject* source = get(t.handle);
    if (!source) return nullptr;
    // Copy the tree first, then point references inside the template at the copies.
    std::unordered_map<Handle, Handle> copies;
    std::vector<GameObject*> made;
    auto copyTree = [&](auto& self, const GameObject& from, GameObject* parent) -> GameObject& {
        GameObject& to = allocate(from.name_, parent);
        // allocate() took these flags from the parent; a copy is live whatever they said.
        to.template_ = false;
        to.staged_ = false;
        to.tag_ = from.tag_;
        to.local_ = from.local_;
        to.rotation_ = from.rotation_;
        to.scale_ = from.scale_;
        to.active_ = from.active_;
        to.body = from.body;
        // The copied pointer is the template's own body. Left in place, it would make addBody()
        // return early and the copy would share it.
        if (to.body) to.body->body = nullptr;
        to.sprite = from.sprite;
        to.animator = from.animator;
        to.audio = from.audio;
        to.camera = from.camera;
        to.ui = from.ui;
        for (const auto& b : from.behaviours_) {
            to.behaviours_.push_back(b->classInfo().clone(*b));
            Behaviour& copy = *to.behaviours_.back();
            copy.object_ = &to;
            copy.class_ = &b->classInfo();
            // Taken from the instance, not the class, so hooks turned off on the template stay off
            // in the copy.
            copy.hooks_ = b->hooks_;
        }
        to.hooks_ = from.hooks_;
        copies[from.handle()] = to.handle();
        made.push_back(&to);
        // Joining before the children gives the parent the lower order, say 10 for the root and 11
        // for its first child. The hooks and behaviours set above are what join() lists.
        join(to);
        for (Handle c : from.children_)
            if (const GameObject* child = get(c)) self(self, *child, &to);
        return to;
    };
    GameObject& root = copyTree(copyTree, *source, under);
    place(root);
    // Handles to objects outside the template's tree are not in the map and stay as they are. The
    // map must be complete first, as a field may point at an object copied later.
    const RemapFn remap = [&copies](Handle h) {
        const auto it = copies.find(h);
        return it == copies.end() ? h : it->second;
    };
    for (GameObject* o : made)
        for (const auto& b : o->behaviours_)
            for (const FieldInfo& f : b->classInfo().fields)
                if (f.remap) f.remap(*b, remap);
    // Bodies are made from world positions, so this has to follow place().
    for (GameObject* o : made) {
        if (o->ui) Codec<Event>::remap(o->ui->onClick, remap);
        addBody(*o);
    }
    engine_.traceWrite("create", [&] { return Json(traceObject(root)); });
    // Saved because a creation step may destroy the root and leave the reference dangling.
    const Handle h = root.handle();
    runCreation(root);
    return get(h);
}

void Scene::fire(const Behaviour& source, const Event& event, const char* field) {
    fire(source.object().name(), source.classInfo().name, event, field);
}

void Scene::fire(const std::string& owner, const std::string& cls, const Event& event, const char* field) {
    engine_.traceWrite("fire", [&] { return Json({{"object", owner}, {"class", cls}, {"event", field}}); });
    // Copy: a handler may rebind or remove the very event being fired.
    const std::vector<Binding> bindings = event.bindings;
    // Each target is looked up just before its call, so one destroyed by an earlier handler is
    // skipped.
    for (const Binding& b : bindings)
        if (GameObject* target = get(b.target)) call(*target, *b.cls, *b.handler);
}

void Scene::call(GameObject& target, const ClassInfo& cls, const HandlerInfo& handler) {
    Behaviour* b = target.behaviour(cls.name);
    // A target without such a behaviour ends the call quietly, with no trace entry.
    if (!b) return;
    engine_.traceWrite("call", [&] { return Json({{"object", target.name()}, {"class", cls.name}, {"handler", handler.name}}); });
    engine_.dispatch([b, &handler] { handler.call(*b); });
}

// Creates an object before its children. An inactive object is left alone, and onActivated() calls
// this again later; created_ keeps behaviours already done from being repeated.
void Scene::runCreation(GameObject& object) {
    if (object.template_ || object.staged_ || !object.activeInHierarchy()) return;
    const Handle h = object.handle();
    // Indexed because onCreate() may add behaviours and move the vector. On an active object
    // addBehaviour() creates them itself, and the loop then skips them.
    for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
        Behaviour& b = *object.behaviours_[i];
        if (b.created_) continue;
        markCreated(b);
        engine_.dispatch([&b] { b.onCreate(); });
        if (!get(h)) return;
    }
    // Copied because a child's onCreate() may change the list of siblings.
    const std::vector<Handle> children = object.children_;
    for (Handle c : children)
        if (GameObject* child = get(c)) runCreation(*child);
}

template <class F>
void Scene::forEachHook(std::uint16_t hook, F&& f) {
    // Objects created during the pass join the next one.
    const std::size_t count = objects_.size();
    // count keeps newcomers out; the second test covers a list that shrinks when a hook loads a
    // scene at once.
    for (std::size_t i = 0; i < count && i < objects_.size(); ++i) runHook(objects_[i], hook, f);
}

template <class F>
void Scene::runHook(Handle h, std::uint16_t hook, F& f) {
    GameObject* o = get(h);
    if (!o || !(o->hooks_ & hook) || o->removing_ || !o->activeInHierarchy()) return;
    for (std::size_t k = 0; k < o->behaviours_.size(); ++k) {
        Behaviour& b = *o->behaviours_[k];
        if (!(b.hooks_ & hook) || !b.enabled_ || !b.started_) continue;
        // An unchanged counter proves that the object is still there and saves a look-up after
        // each hook.
        const std::uint64_t destroyed = destroyed_;
        f(b);
        // The hook may have removed or deactivated its own object.
        if (destroyed != destroyed_ && !(o = get(h))) return;
        if (o->removing_ || !o->activeInHierarchy()) return;
    }
}

void Scene::runFirstFrames() {
    // Only objects listed as awaiting a first frame are visited, earliest joined first.
    // One that is listed during the pass is visited in it when the pass has not gone
    // by it yet and it joined before the pass began: the order of a walk over every object.
    const auto laterFirst = [](const Joined& x, const Joined& y) { return x.order > y.order; };
    // Whatever joins during the pass gets this order or a higher one, and so waits for the next
    // pass.
    const std::uint64_t joinedBefore = nextOrder_;
    std::uint64_t passed = 0;
    std::vector<Handle> waiting;
    while (!unstarted_.empty()) {
        std::pop_heap(unstarted_.begin(), unstarted_.end(), laterFirst);
        const Joined next = unstarted_.back();
        unstarted_.pop_back();
        if (!get(next.handle)) continue;
        // Say the object of order 7 has been visited, so passed is 8. If 5 is listed now, it has
        // been gone by and waits; 9 is still visited if it joined before the pass.
        if (next.order >= passed && next.order < joinedBefore) {
            passed = next.order + 1;
            startBehaviours(*get(next.handle));
        }
        GameObject* o = get(next.handle);
        // A behaviour may still be waiting because it is disabled or its object inactive. The
        // entry is set aside instead of pushed back, or the loop would pop it again without end.
        const bool still = std::any_of(o->behaviours_.begin(), o->behaviours_.end(),
                                       [](const auto& b) { return b->created_ && !b->started_; });
        if (still)
            waiting.push_back(next.handle);
        else
            o->awaitingStart_ = false;
    }
    // awaitingStart_ stayed true while these were set aside, so markCreated() has added no second
    // entry for them.
    for (Handle h : waiting) unstarted_.push_back({get(h)->order_, h});
    std::make_heap(unstarted_.begin(), unstarted_.end(), laterFirst);
}

void Scene::startBehaviours(GameObject& object) {
    const Handle h = object.handle();
    GameObject* o = &object;
    if (o->removing_ || !o->activeInHierarchy()) return;
    for (std::size_t k = 0; k < o->behaviours_.size(); ++k) {
        Behaviour& b = *o->behaviours_[k];
        if (!b.enabled_ || !b.created_ || b.started_) continue;
        // Set before the hook so that it cannot start twice, and set for behaviours without the
        // hook too, because the frame and physics passes require it.
        b.started_ = true;
        // holdBody() ignores behaviours that have not started, so a velocity held earlier reaches
        // the body here.
        if (b.held_) holdBody(*o);
        if (!(b.hooks_ & kHookFirstFrame)) continue;
        engine_.dispatch([&b] { b.onFirstFrame(); });
        // The hook may have destroyed the object, so the pointer is fetched again before use.
        o = get(h);
        if (!o || o->removing_ || !o->activeInHierarchy()) return;
    }
}

void Scene::runFrames(float dt) {
    // The rebuild is put off until here because reordering the list under a running pass could
    // skip or repeat behaviours.
    if (framedStale_) {
        framedStale_ = false;
        framed_.clear();
        for (Handle h : objects_)
            if (GameObject* o = get(h)) listFramed(*o);
    }
    // A crowd's objects and behaviours lie all over the heap: while one runs, those a few
    // entries on are fetched (their first two cache lines hold what the pass and a
    // short hook read). A hint for a stale entry is harmless.
    constexpr std::size_t kAhead = 6;
    const auto fetch = [](const void* p) {
        __builtin_prefetch(p);
        __builtin_prefetch(static_cast<const char*>(p) + 64);
    };
    // Objects created during the pass join the next one.
    const std::size_t count = framed_.size();
    for (std::size_t i = 0; i < count && i < framed_.size(); ++i) {
        if (i + kAhead < framed_.size() && !framed_[i + kAhead].off) {
            fetch(framed_[i + kAhead].object);
            fetch(framed_[i + kAhead].behaviour);
        }
        // A copy, because the hook may create objects and make framed_ reallocate.
        const Framed f = framed_[i];
        if (f.off) continue;
        // Checked per behaviour: an earlier hook may have removed or deactivated the object.
        const GameObject* o = get(f.handle);
        if (!o || o->removing_ || !o->activeInHierarchy()) continue;
        Behaviour& b = *f.behaviour;
        if (!b.enabled_ || !b.started_) continue;
        engine_.dispatch([&b, dt] { b.onFrame(dt); });
    }
}

void Scene::runFocusLost() {
    forEachHook(kHookFocusLost, [this](Behaviour& b) { engine_.dispatch([&b] { b.onFocusLost(); }); });
}

void Scene::runPhysicsStep(float dt) {
    updateSteppers();
    // Only the objects whose behaviours take physics steps are visited, in the order of a
    // pass over every object; those that join during the pass wait for the next.
    const auto step = [this, dt](Behaviour& b) { engine_.dispatch([&b, dt] { b.onPhysicsStep(dt); }); };
    const std::size_t count = steppers_.size();
    // Read by index, since an object joining during the pass is appended to steppers_ and may move
    // its storage.
    for (std::size_t i = 0; i < count; ++i) runHook(steppers_[i].handle, kHookPhysicsStep, step);
    // Reports are delivered after the step, when the world may be changed.
    const std::span<const ContactReport> reports = physics_.step();
    // A root follows its body when its transform is wanted; a child's place is relative to its parent's now.
    if (bodyChildren_ > 0)
        for (Handle h : objects_)
            if (GameObject* o = get(h); o && o->bodyChild_ && o->body->body->IsEnabled()) o->takeBodyTransform();
    // Comes after children have taken their new transforms, so contact hooks see where the step
    // left them.
    for (const ContactReport& r : reports) deliver(r);
}

void Scene::deliver(const ContactReport& r) {
    // Each kind of report is its own loop, so that the hook it calls is a plain virtual call.
    switch (r.phase) {
        case ContactPhase::Begin:
            if (r.trigger)
                deliverAs<&Behaviour::onTriggerBegin, kHookTriggerBegin>(r);
            else
                deliverAs<&Behaviour::onContactBegin, kHookContactBegin>(r);
            return;
        case ContactPhase::Continue:
            // Triggers report only begin and end.
            if (!r.trigger) deliverAs<&Behaviour::onContactContinue, kHookContactContinue>(r);
            return;
        case ContactPhase::End:
            if (r.trigger)
                deliverAs<&Behaviour::onTriggerEnd, kHookTriggerEnd>(r);
            else
                deliverAs<&Behaviour::onContactEnd, kHookContactEnd>(r);
            return;
    }
}

// Tells both sides in turn, a about b and then b about a. Each is tested by itself, so a side that
// is inactive or being removed does not keep the other from hearing.
template <Scene::ContactHook Call, std::uint16_t Hook>
void Scene::deliverAs(const ContactReport& r) {
    const Handle sides[2][2] = {{r.a, r.b}, {r.b, r.a}};
    for (const auto& side : sides) {
        GameObject* self = get(side[0]);
        GameObject* other = get(side[1]);
        if (!self || !other || !(self->hooks_ & Hook) || self->removing_ || !self->activeInHierarchy()) continue;
        const Contact contact{*other, other->tag()};
        for (std::size_t k = 0; k < self->behaviours_.size(); ++k) {
            Behaviour& b = *self->behaviours_[k];
            // Asks for created_ but not started_, unlike runHook(), so a contact can arrive before
            // onFirstFrame().
            if (!(b.hooks_ & Hook) || !b.enabled_ || !b.created_) continue;
            const std::uint64_t destroyed = destroyed_;
            engine_.dispatch([&b, &contact] { (b.*Call)(contact); });
            // Objects go only at the end of the frame, unless a hook loaded a scene at once.
            if (destroyed != destroyed_) {
                self = get(side[0]);
                // The contact was built from the other object, so this side's turn ends when
                // either of them is gone.
                if (!self || !get(side[1])) break;
            }
            if (self->removing_) break;
        }
    }
}

void Scene::runRoutines() {
    routines_.runDue([this](const std::function<void()>& resume) { engine_.dispatch(resume); });
}

void Scene::runRemovals() {
    if (removals_.empty()) return;
    // They go in the order they joined the scene. One asked to go while its scene was
    // still loading waits until it has joined.
    std::vector<Handle> dying;
    std::vector<Handle> waiting;
    for (Handle h : removals_)
        if (const GameObject* o = get(h)) (o->staged_ ? waiting : dying).push_back(h);
    // Replaced before any hook runs, so removals asked for by the contact hooks below land in the
    // new list and wait for the next call.
    removals_ = std::move(waiting);
    if (dying.empty()) return;
    std::sort(dying.begin(), dying.end(), [this](Handle x, Handle y) { return get(x)->order_ < get(y)->order_; });
    // Partners still in touch hear the contact end while both objects exist.
    for (Handle h : dying) {
        ends_.clear();
        physics_.forget(h, ends_);
        for (const ContactReport& r : ends_) deliver(r);
    }
    // Traced before anything is destroyed, since a child that goes along with its parent could not
    // be described afterwards.
    for (Handle h : dying)
        if (GameObject* o = get(h)) engine_.traceWrite("remove", [&] { return Json(traceObject(*o)); });
    // Children first, so a parent never outlives the look-ups of its children.
    for (auto it = dying.rbegin(); it != dying.rend(); ++it)
        if (GameObject* o = get(*it)) destroyNow(*o);
    // Done once for the whole batch; until then the dead handles in the lists simply find nothing.
    std::erase_if(objects_, [this](Handle h) { return get(h) == nullptr; });
    pruneLists();
}

// Destroys a subtree at once, children first. The entries in objects_, framed_ and uiObjects_ are
// left for the caller to prune, while updateSteppers() and runFirstFrames() drop dead entries from
// their own lists.
void Scene::destroyNow(GameObject& object) {
    const Handle h = object.handle();
    // Copied because each child erases itself from children_ as it goes.
    for (Handle c : std::vector<Handle>(object.children_))
        if (GameObject* child = get(c)) destroyNow(*child);
    routines_.stopOwner(h);
    // Ends collected here are not delivered. runRemovals() has already reported those of the
    // objects asked to go, and a scene load reports none.
    ends_.clear();
    physics_.forget(h, ends_);
    if (object.bodyChild_) --bodyChildren_;
    if (object.hooks_ & kHookPhysicsStep) steppersStale_ = true;
    if (object.body) physics_.removeBody(*object.body);
    object.silence();
    if (GameObject* p = object.parent()) std::erase(p->children_, h);
    // The name stays listed though no object bears it now: bullets of one name come and go.
    if (const auto named = named_.find(object.name_); named != named_.end()) std::erase(named->second, h);
    Slot& slot = slots_[h.index];
    // Raised so that a pass under way looks its objects up again.
    ++destroyed_;
    slot.object.reset();
    // Makes the old handles fail before the index can be given out again.
    ++slot.generation;
    free_.push_back(h.index);
}

void Scene::clearForLoad() {
    std::vector<Handle> doomed;
    // Only roots are judged: a persistent root keeps its children, and a child's own flag is not
    // consulted. Staged objects are in neither list, so content staged beforehand survives the
    // clear.
    for (Handle h : objects_)
        if (const GameObject* o = get(h); o && !o->parent() && !o->persistent_) doomed.push_back(h);
    for (Handle h : templates_) doomed.push_back(h);
    for (Handle h : doomed)
        if (GameObject* o = get(h)) destroyNow(*o);
    templates_.clear();
    std::erase_if(objects_, [this](Handle h) { return get(h) == nullptr; });
    pruneLists();
}

GameObject& Scene::stage(const std::string& name, GameObject* parent, bool asTemplate) {
    GameObject& o = allocate(name, parent);
    // Only roots are marked here, as allocate() hands the state down to children. A parent has to
    // be staged first, so it also precedes its children in staged_.
    if (!parent) {
        o.staged_ = true;
        o.template_ = asTemplate;
    }
    staged_.push_back(o.handle());
    return o;
}

void Scene::discardStaged() {
    // Destroying a root takes its children along, so children are passed over.
    for (auto it = staged_.rbegin(); it != staged_.rend(); ++it)
        if (GameObject* o = get(*it); o && !o->parent()) destroyNow(*o);
    staged_.clear();
}

void Scene::commitStaged() {
    for (Handle h : staged_) {
        GameObject* o = get(h);
        o->staged_ = false;
        // Objects join in the order they were staged. A template's children are neither joined nor
        // listed, being reached through their root.
        if (!o->template_) join(*o);
        else if (!o->parent()) templates_.push_back(h);
    }
    // Bodies wait until every object has left the staged state, since addBody() would make a
    // staged object's body disabled. No creation steps run here.
    for (Handle h : staged_) addBody(*get(h));
    staged_.clear();
}

// Enables bodies throughout the active part of the tree before running creation, so that
// onCreate() finds them enabled. An inactive child ends the walk down its branch, and an object
// being removed keeps its body as it is.
void Scene::onActivated(GameObject& object) {
    auto enable = [this](auto& self, GameObject& o) -> void {
        if (!o.activeInHierarchy()) return;
        if (!o.removing_) o.enableBody(true);
        for (Handle c : o.children_)
            if (GameObject* child = get(c)) self(self, *child);
    };
    enable(enable, object);
    runCreation(object);
}

// Walks the subtree without testing activity, since nothing below an inactive object counts as
// active.
void Scene::onDeactivated(GameObject& object) {
    auto disable = [this](auto& self, GameObject& o) -> void {
        o.enableBody(false);
        // An inactive source is silent, as on a phone.
        o.silence();
        for (Handle c : o.children_)
            if (GameObject* child = get(c)) self(self, *child);
    };
    disable(disable, object);
}

}  // namespace hg
