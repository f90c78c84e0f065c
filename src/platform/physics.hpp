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
#include <unordered_map>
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
        Handle a;
        Handle b;
        bool trigger;
        std::uint32_t stamp;
    };
    static std::uint64_t key(Handle a, Handle b);

    b2World world_;
    std::unordered_map<std::uint64_t, PairState> pairs_;
    std::uint32_t stamp_ = 0;
};

}  // namespace hg
