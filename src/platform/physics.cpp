/*
 * Runs a Box2D world without gravity and turns its contact list into Begin, Continue and End
 * reports between pairs of owners. Each body points back at its BodyPart, whose owner handle names
 * that side of a contact. step() advances the world, then compares the touching contacts with the
 * pairs remembered in an open-addressing hash table; a pair not stamped in the current step has
 * ended. forget() ends an owner's pairs at once, without waiting for the next step.
 */
#include "platform/physics.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numbers>

namespace hg {
namespace {

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// A moved body is a sensor in Box2D whatever its game collider says: it must never push.
bool box2dSensor(const BodyPart& part) { return part.trigger || part.kind == BodyKind::Moved; }
const BodyPart* partOf(b2Fixture* f) { return reinterpret_cast<const BodyPart*>(f->GetBody()->GetUserData().pointer); }

}  // namespace

Physics::Physics() : world_(b2Vec2(0.0f, 0.0f)) {
    world_.SetAllowSleeping(false);
    // Walkers are slow and bullets are sensors moved in short steps: continuous collision only costs.
    world_.SetContinuousPhysics(false);
}

Physics::~Physics() = default;

// Box2D keeps the address of the part, so the part must stay where it is for as long as its body
// exists.
void Physics::addBody(Handle owner, BodyPart& part, Vec2 position, float degrees, bool enabled) {
    b2BodyDef def;
    // Box2D makes contacts only where at least one body is dynamic, so a Moved body has to be
    // dynamic to meet static ones.
    def.type = part.kind == BodyKind::Static ? b2_staticBody : b2_dynamicBody;
    def.position.Set(position.x, position.y);
    def.angle = radians(degrees);
    def.fixedRotation = part.fixedRotation;
    def.gravityScale = 0.0f;
    def.linearDamping = part.linearDamping;
    def.allowSleep = false;
    def.enabled = enabled;
    // Box2D's user data is pointer-sized, too small for a handle on 32-bit targets: the part carries it.
    part.owner = owner;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&part);
    part.body = world_.CreateBody(&def);

    // Both shapes are declared outside the branch because the fixture definition only points at
    // one until CreateFixture clones it.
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
    fixture.filter.categoryBits = static_cast<std::uint16_t>(1u << part.contactGroup);
    // An empty list keeps Box2D's default mask, which accepts all groups. Otherwise groups 0 and 2
    // give mask 5. The mask has 16 bits, so a group above 15 would be lost in the cast.
    if (!part.contactsWith.empty()) {
        fixture.filter.maskBits = 0;
        for (int g : part.contactsWith) fixture.filter.maskBits |= static_cast<std::uint16_t>(1u << g);
    }
    part.body->CreateFixture(&fixture);
}

void Physics::removeBody(BodyPart& part) {
    if (part.body) world_.DestroyBody(part.body);
    part.body = nullptr;
}

void Physics::setEnabled(BodyPart& part, bool enabled) {
    if (part.body && part.body->IsEnabled() != enabled) part.body->SetEnabled(enabled);
}

void Physics::setTransform(BodyPart& part, Vec2 position, float degrees) {
    if (part.body) part.body->SetTransform(b2Vec2(position.x, position.y), radians(degrees));
}

// A Moved body stays a Box2D sensor even when trigger is false. step() sees the changed kind of a
// touching pair and reports it.
void Physics::setTrigger(BodyPart& part, bool trigger) {
    part.trigger = trigger;
    if (!part.body) return;
    for (b2Fixture* f = part.body->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(box2dSensor(part));
}

// The lower index must come first, as step() arranges, or one pair would get two keys. Indices 3
// and 7 give 0x0000000300000007.
std::uint64_t Physics::key(Handle a, Handle b) {
    return (std::uint64_t{a.index} << 32) | b.index;
}

std::size_t Physics::Pairs::slot(std::uint64_t key) const {
    // Fibonacci hashing spreads the packed indices over the table's high bits.
    const int bits = std::countr_zero(slots_.size());
    // The table size is a power of two: 64 slots give 6 bits, so the shift by 58 leaves an index
    // from 0 to 63.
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

// Does not look for an existing key, so call find() first. It may rehash, which invalidates
// pointers that find() returned.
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

// Reinserting counts the live pairs afresh and leaves the dropped slots behind.
void Physics::Pairs::rehash(std::size_t capacity) {
    std::vector<PairState> old(capacity, PairState{kEmpty, {}, {}, false, 0});
    old.swap(slots_);
    live_ = 0;
    dropped_ = 0;
    for (const PairState& p : old)
        if (p.key != kEmpty && p.key != kDropped) insert(p);
}

template <class Gone, class Ended>
void Physics::Pairs::dropIf(Gone gone, Ended ended) {
    for (PairState& p : slots_) {
        if (p.key == kEmpty || p.key == kDropped || !gone(p)) continue;
        ended(p);
        // Marked dropped rather than empty, because find() stops at an empty slot and would miss
        // pairs placed beyond this one.
        p.key = kDropped;
        --live_;
        ++dropped_;
    }
}

void Physics::step(std::vector<ContactReport>& reports) {
    reports.clear();
    world_.Step(static_cast<float>(kStep), kVelocityIterations, kPositionIterations);
    ++stamp_;
    // Taken before new pairs go in, so it can be compared with the old pairs that still touch.
    const std::size_t before = pairs_.size();
    std::size_t kept = 0;
    for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (!fa->GetBody()->IsEnabled() || !fb->GetBody()->IsEnabled()) continue;
        const BodyPart& pa = *partOf(fa);
        const BodyPart& pb = *partOf(fb);
        Handle a = pa.owner;
        Handle b = pb.owner;
        if (b.index < a.index) std::swap(a, b);
        // The kind comes from the game colliders, not from Box2D's sensor flags.
        const bool trigger = pa.trigger || pb.trigger;
        const std::uint64_t k = key(a, b);
        PairState* s = pairs_.find(k);
        if (!s) {
            pairs_.insert({k, a, b, trigger, stamp_});
            reports.push_back({a, b, trigger, ContactPhase::Begin});
            continue;
        }
        if (s->stamp != stamp_) ++kept;
        // A changed kind ends the pair under its old kind and begins it under the new one within
        // the same step. Trigger pairs get no Continue.
        if (s->trigger != trigger) {
            reports.push_back({a, b, s->trigger, ContactPhase::End});
            reports.push_back({a, b, trigger, ContactPhase::Begin});
            s->trigger = trigger;
        } else if (!trigger) {
            reports.push_back({a, b, false, ContactPhase::Continue});
        }
        s->stamp = stamp_;
    }
    // With 3 old pairs and 3 kept, none has ended and the scan of the table is skipped.
    if (kept == before) return;
    pairs_.dropIf([this](const PairState& p) { return p.stamp != stamp_; },
                  [&](const PairState& p) { reports.push_back({p.a, p.b, p.trigger, ContactPhase::End}); });
}

// Appends to the list without clearing it, unlike step(). The dropped pairs are not reported as
// ended again by the next step.
void Physics::forget(Handle owner, std::vector<ContactReport>& out) {
    if (pairs_.size() == 0) return;
    pairs_.dropIf([owner](const PairState& p) { return p.a == owner || p.b == owner; },
                  [&](const PairState& p) { out.push_back({p.a, p.b, p.trigger, ContactPhase::End}); });
}

}  // namespace hg
