#pragma once
// Who hurt the home: frame by frame, the home's health lost is put down to the
// enemies that dealt it. A bite is told by the home's own bite timer for that kind
// starting again; what is left of a frame's loss came from the shots and bombs at
// the door, each kind's hit worth the home's own damage value for it. The fourth
// boss's blast takes whatever health was left.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.hpp"
#include "playtest/field_view.hpp"

namespace hg::playtest {

class HomeLedger {
public:
    // A new run: nothing lost yet.
    void clear();
    // Before a frame: the home's health and bite timers, and what stands at the door.
    void before(const GameObject& home, const FieldView& view);
    // After it, at `seconds` into the run: the loss, put down to its kinds. The home
    // may be gone (it fell this frame).
    void after(const GameObject* home, double seconds);

    // Health lost to each kind over the run, most first.
    std::vector<std::pair<std::string, int>> total() const;
    // What took the home's last health: the kinds whose damage fell in the ten seconds
    // before the fall, most first ("BombBossFourth 40 FirstZombie 10"), or "nothing"
    // when the home lost nothing then.
    std::string cause() const;

private:
    struct Loss {
        double at;
        std::string kind;
        int amount;
    };
    void lose(double at, const std::string& kind, int amount);

    int health_ = 0;
    std::vector<float> timers_;
    std::vector<std::pair<std::string, int>> door_;  // kinds at the door and how many
    std::vector<Loss> losses_;
    double fellAt_ = 0.0;
};

}  // namespace hg::playtest
