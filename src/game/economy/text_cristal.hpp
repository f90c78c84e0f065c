#pragma once
// The crystal balance, kept in stored progress under the crystal key. Crystals are
// spent on the last chance and on upgrades; the counter's start-up, grants and
// display belong to the crystal counter itself.
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace hg::game {

class TextCristal final : public Behaviour {
    HG_BEHAVIOUR(TextCristal);

    static inline int countCristal = 0;

    static void describe(Describe<Self>& d) { d.FIELD(countCristal); }
};

}  // namespace hg::game
