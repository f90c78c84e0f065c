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

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/parts.hpp"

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

    // One world step; `reports` becomes the contact reports of the step, in a stable order.
    void step(std::vector<ContactReport>& reports);
    // End reports for every pair that involves an object about to be destroyed.
    void forget(Handle owner, std::vector<ContactReport>& out);

    b2World& world() { return world_; }

private:
    struct PairState {
        std::uint64_t key;
        Handle a;
        Handle b;
        bool trigger;
        std::uint32_t stamp;
    };
    // The pairs touching after the last step, in an open-addressing table: one probe
    // per touching contact, and a walk over the table only in a step where a pair ends.
    class Pairs {
    public:
        PairState* find(std::uint64_t key);
        void insert(const PairState& pair);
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
    static std::uint64_t key(Handle a, Handle b);

    b2World world_;
    Pairs pairs_;
    std::uint32_t stamp_ = 0;
};

}  // namespace hg
