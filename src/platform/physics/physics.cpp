#include "platform/physics/physics.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <numbers>
#include <utility>

namespace hg {
namespace {

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// A moved body is a sensor in Box2D whatever its game collider says: it must never push.
bool box2dSensor(const BodyPart& part) { return part.trigger || part.kind == BodyKind::Moved; }
std::uint32_t ownerIndex(b2Fixture* f) { return static_cast<std::uint32_t>(f->GetUserData().pointer); }
// The two objects' indices a pair key holds.
std::pair<std::uint32_t, std::uint32_t> halves(std::uint64_t key) {
    return {static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key)};
}

}  // namespace

Physics::Physics() : world_(b2Vec2(0.0f, 0.0f)) {
    world_.SetContactListener(&changes_);
    world_.SetContactFilter(&changes_);
    world_.SetAllowSleeping(false);
    // Walkers are slow and bullets are sensors moved in short steps: continuous collision only costs.
    world_.SetContinuousPhysics(false);
}

Physics::~Physics() = default;

void Physics::addBody(Handle owner, BodyPart& part, Vec2 position, float degrees, bool enabled) {
    b2BodyDef def;
    def.type = part.kind == BodyKind::Static ? b2_staticBody : b2_dynamicBody;
    def.position.Set(heldCoordinate(position.x, 0.0f), heldCoordinate(position.y, 0.0f));
    def.angle = radians(heldTurn(degrees, 0.0f));
    def.fixedRotation = part.fixedRotation;
    def.gravityScale = 0.0f;
    def.linearDamping = part.linearDamping;
    def.allowSleep = false;
    def.enabled = enabled;
    part.owner = owner;
    if (owner.index >= bodies_.size()) bodies_.resize(owner.index + 1);
    bodies_[owner.index] = {.generation = owner.generation, .trigger = part.trigger};
    part.body = world_.CreateBody(&def);

    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef fixture;
    if (part.circle) {
        circle.m_radius = part.radius;
        circle.m_p.Set(part.offset.x, part.offset.y);
        fixture.shape = &circle;
    } else {
        box.SetAsBox(part.size.x * 0.5f, part.size.y * 0.5f, b2Vec2(part.offset.x, part.offset.y), 0.0f);
        fixture.shape = &box;
    }
    fixture.density = part.density;
    fixture.friction = 0.0f;
    fixture.isSensor = box2dSensor(part);
    // Box2D's user data is pointer-sized, too small for a whole handle on 32-bit targets:
    // the index it carries finds the generation in `bodies_`.
    fixture.userData.pointer = owner.index;
    fixture.filter.categoryBits = static_cast<std::uint16_t>(1u << part.contactGroup);
    if (!part.contactsWith.empty()) {
        fixture.filter.maskBits = 0;
        for (int g : part.contactsWith) fixture.filter.maskBits |= static_cast<std::uint16_t>(1u << g);
    }
    part.body->CreateFixture(&fixture);
}

void Physics::removeBody(BodyPart& part) {
    if (!part.body) return;
    holdVelocity(part, std::nullopt);
    world_.DestroyBody(part.body);
    part.body = nullptr;
}

void Physics::setEnabled(BodyPart& part, bool enabled) {
    if (part.body && part.body->IsEnabled() != enabled) part.body->SetEnabled(enabled);
}

void Physics::setTransform(BodyPart& part, Vec2 position, float degrees) {
    if (!part.body) return;
    const b2Vec2 had = part.body->GetPosition();
    const float turn = heldTurn(degrees, part.body->GetAngle() * 180.0f / std::numbers::pi_v<float>);
    part.body->SetTransform(b2Vec2(heldCoordinate(position.x, had.x), heldCoordinate(position.y, had.y)), radians(turn));
}

void Physics::setTrigger(BodyPart& part, bool trigger) {
    part.trigger = trigger;
    if (!part.body) return;
    bodies_[part.owner.index].trigger = trigger;
    changed(part.owner.index);
    for (b2Fixture* f = part.body->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(box2dSensor(part));
}

void Physics::holdVelocity(BodyPart& part, std::optional<Vec2> velocity) {
    if (!part.body) return;
    std::uint32_t& place = bodies_[part.owner.index].held;
    if (velocity) {
        const Vec2 held = heldVector(*velocity, kTopSpeed);
        const b2Vec2 v(held.x, held.y);
        if (place) {
            held_[place - 1].velocity = v;
        } else {
            held_.push_back({part.body, v, part.owner.index});
            place = static_cast<std::uint32_t>(held_.size());
        }
        return;
    }
    if (!place) return;
    held_[place - 1] = held_.back();
    bodies_[held_[place - 1].index].held = place;
    held_.pop_back();
    place = 0;
}

std::uint64_t Physics::key(b2Contact* contact) {
    const std::uint32_t a = ownerIndex(contact->GetFixtureA());
    const std::uint32_t b = ownerIndex(contact->GetFixtureB());
    return a < b ? key(a, b) : key(b, a);
}

void Physics::Changes::BeginContact(b2Contact* contact) {
    physics_.changed(ownerIndex(contact->GetFixtureA()));
    physics_.changed(ownerIndex(contact->GetFixtureB()));
    physics_.begun_.push_back(contact);
}

void Physics::Changes::EndContact(b2Contact* contact) {
    physics_.changed(ownerIndex(contact->GetFixtureA()));
    physics_.changed(ownerIndex(contact->GetFixtureB()));
    physics_.ended_.push_back(key(contact));
    // Only a contact that began at an earlier walk can stop: a contact changes at most
    // once between two walks (Box2D updates it once a step, and one destroyed is gone).
    physics_.stopped_.push_back(physics_.made_.at(contact));
}

// Box2D asks only when two fixtures' boxes begin to overlap, and then makes the contact:
// the platform never refilters fixtures nor joins bodies, which would ask again.
bool Physics::Changes::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const bool collide = b2ContactFilter::ShouldCollide(a, b);
    physics_.newContacts_ += collide;
    return collide;
}

ContactReport Physics::report(std::uint64_t key, bool trigger, ContactPhase phase) const {
    const auto [a, b] = halves(key);
    return {owner(a), owner(b), trigger, phase};
}

std::size_t Physics::Pairs::slot(std::uint64_t key) const {
    // Fibonacci hashing spreads the packed indices over the table's high bits.
    const int bits = std::countr_zero(slots_.size());
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

Physics::PairState* Physics::Pairs::find(std::uint64_t key) {
    if (live_ == 0) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = slot(key);; i = (i + 1) & mask) {
        if (slots_[i].key == key) return &slots_[i];
        if (slots_[i].key == kEmpty) return nullptr;
    }
}

void Physics::Pairs::insert(const PairState& pair) {
    // At most three quarters full, dropped slots included, so a probe always ends.
    if ((live_ + dropped_ + 1) * 4 > slots_.size() * 3) rehash(std::max<std::size_t>(64, std::bit_ceil((live_ + 1) * 2)));
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slot(pair.key);
    while (slots_[i].key != kEmpty && slots_[i].key != kDropped) i = (i + 1) & mask;
    if (slots_[i].key == kDropped) --dropped_;
    slots_[i] = pair;
    ++live_;
}

void Physics::Pairs::rehash(std::size_t capacity) {
    std::vector<PairState> old(capacity, PairState{kEmpty, 0, false});
    old.swap(slots_);
    live_ = 0;
    dropped_ = 0;
    for (const PairState& p : old)
        if (p.key != kEmpty && p.key != kDropped) insert(p);
}

void Physics::Pairs::dropAt(std::size_t slot) {
    slots_[slot].key = kDropped;
    --live_;
    ++dropped_;
}

template <class Gone, class Ended>
void Physics::Pairs::dropIf(Gone gone, Ended ended) {
    for (PairState& p : slots_) {
        if (p.key == kEmpty || p.key == kDropped || !gone(p)) continue;
        ended(p);
        p.key = kDropped;
        --live_;
        ++dropped_;
    }
}

void Physics::numberNewContacts() {
    b2Contact* c = world_.GetContactList();
    for (std::uint32_t i = newContacts_; i > 0 && c; --i, c = c->GetNext()) made_[c] = nextMade_ + i - 1;
    nextMade_ += newContacts_;
    newContacts_ = 0;
}

void Physics::updateTouching() {
    const auto later = [](const Touching& x, const Touching& y) { return x.made > y.made; };
    begunTouching_.clear();
    for (b2Contact* c : begun_) {
        const std::uint32_t a = ownerIndex(c->GetFixtureA());
        const std::uint32_t b = ownerIndex(c->GetFixtureB());
        begunTouching_.push_back({made_.at(c), std::min(a, b), std::max(a, b)});
    }
    begun_.clear();
    std::sort(begunTouching_.begin(), begunTouching_.end(), later);
    std::sort(stopped_.begin(), stopped_.end(), std::greater<>());
    nextTouching_.clear();
    auto begun = begunTouching_.cbegin();
    auto stopped = stopped_.cbegin();
    const auto take = [this](const Touching& t) {
        walk(t);
        nextTouching_.push_back(t);
    };
    for (const Touching& t : touching_) {
        for (; begun != begunTouching_.cend() && begun->made > t.made; ++begun) take(*begun);
        while (stopped != stopped_.cend() && *stopped > t.made) ++stopped;
        if (stopped != stopped_.cend() && *stopped == t.made) {
            ++stopped;
            continue;
        }
        take(t);
    }
    for (; begun != begunTouching_.cend(); ++begun) take(*begun);
    stopped_.clear();
    touching_.swap(nextTouching_);
}

// Box2D keeps no contact of a disabled body, so every touching contact is between enabled ones.
void Physics::walk(const Touching& t) {
    const BodyOwner& oa = bodies_[t.a];
    const BodyOwner& ob = bodies_[t.b];
    const Handle a{t.a, oa.generation};
    const Handle b{t.b, ob.generation};
    // The kind comes from the game colliders, not from Box2D's sensor flags.
    const bool trigger = oa.trigger || ob.trigger;
    if (oa.changedFor != stamp_ && ob.changedFor != stamp_) {
        // Touching since before the last step, colliders unchanged: the pair goes on as it was.
        if (!trigger) put({a, b, false, ContactPhase::Continue});
        return;
    }
    const std::uint64_t k = key(t.a, t.b);
    PairState* s = pairs_.find(k);
    if (!s) {
        pairs_.insert({k, stamp_, trigger});
        put({a, b, trigger, ContactPhase::Begin});
        return;
    }
    if (s->trigger != trigger) {
        put({a, b, s->trigger, ContactPhase::End});
        put({a, b, trigger, ContactPhase::Begin});
        s->trigger = trigger;
    } else if (!trigger) {
        put({a, b, false, ContactPhase::Continue});
    }
    s->stamp = stamp_;
}

std::span<const ContactReport> Physics::step() {
    reported_ = 0;
    // A disabled body's object is inactive or being removed: it gets no physics step.
    for (const Held& h : held_)
        if (h.body->IsEnabled()) h.body->SetLinearVelocity(h.velocity);
    world_.Step(static_cast<float>(kStep), kVelocityIterations, kPositionIterations);
    ++stamp_;
    numberNewContacts();
    updateTouching();
    if (ended_.empty()) return {reports_.data(), reported_};
    // A pair ends when Box2D saw its contact stop and this walk did not find it touching
    // again; the ends come in the table's slot order.
    endedSlots_.clear();
    for (std::uint64_t k : ended_)
        if (const PairState* s = pairs_.find(k); s && s->stamp != stamp_) endedSlots_.push_back(pairs_.slotOf(*s));
    ended_.clear();
    std::sort(endedSlots_.begin(), endedSlots_.end());
    endedSlots_.erase(std::unique(endedSlots_.begin(), endedSlots_.end()), endedSlots_.end());
    for (std::size_t slot : endedSlots_) {
        const PairState& p = pairs_.at(slot);
        put(report(p.key, p.trigger, ContactPhase::End));
        pairs_.dropAt(slot);
    }
    return {reports_.data(), reported_};
}

void Physics::forget(Handle owner, std::vector<ContactReport>& out) {
    if (pairs_.size() == 0) return;
    const std::uint32_t i = owner.index;
    pairs_.dropIf([i](const PairState& p) {
                      const auto [a, b] = halves(p.key);
                      return a == i || b == i;
                  },
                  [&](const PairState& p) { out.push_back(report(p.key, p.trigger, ContactPhase::End)); });
}

}  // namespace hg
