#pragma once
// Physics on Box2D 2.4.1 at 50 Hz, no gravity, no sleeping.
//
// Contact reports are not taken from Box2D's callbacks: after each world step the
// touching pairs are compared with the previous step's, which gives begin,
// continue (solid pairs, every step) and end. A pair is a trigger pair when either
// collider is a trigger. Moved bodies are Box2D sensors on dynamic bodies, so that
// they report against static defences without pushing anything; their reports
// still take the kind their game collider says.
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/base/handle.hpp"
#include "platform/base/math.hpp"
#include "platform/core/parts.hpp"

namespace hg {

enum class ContactPhase { Begin, Continue, End };

struct ContactReport {
    Handle a;
    Handle b;
    bool trigger;
    ContactPhase phase;
};

class Physics {
public:
    static constexpr double kStep = 0.02;
    // Half of Box2D's suggested 8 and 3: the solver is most of a crowd's step.
    // Walkers are slow (under 0.02 units a step), so a few hundred pressed against
    // the barrier or the home for a minute still sink into a wall by under 0.03
    // units and into each other by under 0.14, where the front row falls.
    static constexpr int kVelocityIterations = 4;
    static constexpr int kPositionIterations = 2;

    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void addBody(Handle owner, BodyPart& part, Vec2 position, float degrees, bool enabled);
    void removeBody(BodyPart& part);
    void setEnabled(BodyPart& part, bool enabled);
    void setTransform(BodyPart& part, Vec2 position, float degrees);
    void setTrigger(BodyPart& part, bool trigger);
    // A velocity the body is given before every world step while it is enabled (none: no longer).
    void holdVelocity(BodyPart& part, std::optional<Vec2> velocity);

    // One world step; the contact reports of the step, in a stable order, good until the next step.
    std::span<const ContactReport> step();
    // End reports for every pair that involves an object about to be destroyed.
    void forget(Handle owner, std::vector<ContactReport>& out);

    b2World& world() { return world_; }
    // World steps taken so far.
    std::uint32_t steps() const { return stamp_; }

private:
    // The two objects' indices are in the key; their generations in `bodies_`.
    struct PairState {
        std::uint64_t key;
        std::uint32_t stamp;  // the last step that saw it touching
        bool trigger;
    };
    // The pairs touching after the last step, in an open-addressing table.
    class Pairs {
    public:
        PairState* find(std::uint64_t key);
        void insert(const PairState& pair);
        std::size_t slotOf(const PairState& pair) const { return static_cast<std::size_t>(&pair - slots_.data()); }
        const PairState& at(std::size_t slot) const { return slots_[slot]; }
        void dropAt(std::size_t slot);
        // Calls `ended` on each pair for which `gone` holds, then drops it.
        template <class Gone, class Ended>
        void dropIf(Gone gone, Ended ended);
        std::size_t size() const { return live_; }

    private:
        static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
        static constexpr std::uint64_t kDropped = kEmpty - 1;
        std::size_t slot(std::uint64_t key) const;
        void rehash(std::size_t capacity);
        std::vector<PairState> slots_;
        std::size_t live_ = 0;
        std::size_t dropped_ = 0;
    };

    // Box2D tells when a contact starts or stops touching or goes while touching, and its
    // filter is asked once before each contact is made. The reports still come from
    // comparing the touching pairs after the step; this says which contacts touch, in
    // Box2D's order, and which bodies' pairs may differ from the last step's and must be
    // looked up.
    class Changes : public b2ContactListener, public b2ContactFilter {
    public:
        explicit Changes(Physics& physics) : physics_(physics) {}
        void BeginContact(b2Contact* contact) override;
        void EndContact(b2Contact* contact) override;
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    private:
        Physics& physics_;
    };

    // A touching contact. Box2D lists its contacts newest first and never reorders them,
    // so the touching ones in the order of falling `made` are the touching ones in its list.
    struct Touching {
        std::uint64_t made;  // when the contact was made: 0, 1, 2, ...
        std::uint32_t a;     // the two objects' indices, a < b
        std::uint32_t b;
    };
    // The contacts made in the step just taken are the first of Box2D's list: number them.
    void numberNewContacts();
    // The touching contacts now, in Box2D's order: the last walk's, less those that
    // stopped, with those that began in their places.
    void updateTouching();
    void walk(const Touching& t);

    static std::uint64_t key(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }
    static std::uint64_t key(b2Contact* contact);
    Handle owner(std::uint32_t index) const { return {index, bodies_[index].generation}; }
    ContactReport report(std::uint64_t key, bool trigger, ContactPhase phase) const;
    void put(const ContactReport& r) {
        if (reported_ == reports_.size()) reports_.resize(std::max<std::size_t>(64, 2 * reports_.size()));
        reports_[reported_++] = r;
    }
    // The body of the object at `index` may have gained or lost a touching pair before the next step's walk.
    void changed(std::uint32_t index) { bodies_[index].changedFor = stamp_ + 1; }

    // What the contact walk needs of each body, by its object's index (a fixture carries
    // the index): kept dense so the walk never reaches into the objects.
    struct BodyOwner {
        std::uint32_t generation = 0;
        std::uint32_t changedFor = 0;  // the step whose walk must look its pairs up
        std::uint32_t held = 0;        // its place in `held_` plus one; 0: none
        bool trigger = false;
    };
    std::vector<BodyOwner> bodies_;
    struct Held {
        b2Body* body;
        b2Vec2 velocity;
        std::uint32_t index;
    };
    std::vector<Held> held_;  // in no order: each body has its own
    // The step's reports: the list keeps its room from step to step and is written in place.
    std::vector<ContactReport> reports_;
    std::size_t reported_ = 0;
    std::vector<std::uint64_t> ended_;  // pairs Box2D saw stop touching since the last walk
    std::vector<Touching> touching_;
    std::vector<Touching> nextTouching_;
    std::vector<b2Contact*> begun_;         // began touching since the last walk
    std::vector<Touching> begunTouching_;
    std::vector<std::uint64_t> stopped_;    // `made` of the contacts that stopped touching since the last walk
    // When each contact was made, by its address. An address Box2D takes back is numbered
    // afresh when a new contact gets it, so this holds no more than the most contacts
    // there ever were at once.
    std::unordered_map<const b2Contact*, std::uint64_t> made_;
    std::uint64_t nextMade_ = 0;
    std::uint32_t newContacts_ = 0;  // made since the last walk
    std::vector<std::size_t> endedSlots_;
    std::uint32_t stamp_ = 0;
    Changes changes_{*this};
    b2World world_;
    Pairs pairs_;
};

}  // namespace hg
