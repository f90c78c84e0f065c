#pragma once
// How the home and the barrier take damage from what touches them: bites on
// timers while an enemy keeps touching, and one-off hits when a projectile or an
// exploding enemy first touches. Each defence lists its checks in a table.
#include <string>

namespace hg::game {

// A bite: one timer per enemy type, shared by every enemy of that type.
template <class T>
struct BiteCheck {
    const char* tag;
    int T::*damage;
    float T::*timer;
};

// A hit: dealt once, when the contact begins.
template <class T>
struct HitCheck {
    const char* tag;
    int T::*damage;
};

// One continuing-contact report. Every timer still running advances, whatever
// touches; a full timer waits for its own enemy type and then bites at once. So
// several touching objects advance the timers several times per physics step.
template <class T, class Checks, class TakeDamage>
void runBites(T& self, const Checks& checks, float attackDelay, const std::string& otherTag, float dt,
              TakeDamage&& takeDamage) {
    for (const BiteCheck<T>& check : checks) {
        float& timer = self.*check.timer;
        if (timer < attackDelay) {
            timer += dt;
        } else if (otherTag == check.tag) {
            takeDamage(self.*check.damage);
            timer = 0.0f;
        }
    }
}

// The damage of the first hit whose tag matches, or nullptr.
template <class T, class Checks>
const int* hitDamage(const T& self, const Checks& checks, const std::string& otherTag) {
    for (const HitCheck<T>& check : checks)
        if (otherTag == check.tag) return &(self.*check.damage);
    return nullptr;
}

}  // namespace hg::game
