#pragma once
// Crystals, the second currency: the counter on "GameManagerCristal" that owns the
// balance (its start-up with the first-start grant, the grants, the display) and the
// flying crystal that adds one when it reaches the counter text.
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/routine.hpp"

namespace hg::game {

class TextCristal final : public Behaviour {
    HG_BEHAVIOUR(TextCristal);
    static void describe(Describe<Self>& d);

    // The balance, for the whole process. Whoever earns or spends crystals goes
    // through addCristal / spendCristal, which store it and show it at once.
    static inline int countCristal = 0;
    ObjectRef text;   // both texts show the balance: the counter of the field
    ObjectRef text2;  // and the crystal panel's
    int defoltCountCristal = 0;  // the grant of the very first start
    int firstStartGame = 0;      // stored under "FirstStartGame" once the grant is made
    int addSaleCristal = 0;
    int addShowCristal = 0;
    int addSellCristalChastEvent = 0;

    void onFirstFrame() override;

    void OnSaleCristalEvent();
    void OnShowCristalEvent();
    void OnSellCristalChastEvent();
    void OnSowCountCristalAgainEvent();

    // Adds `amount` crystals (no upper bound), stores the balance and shows it on the
    // scene's counter.
    static void addCristal(Engine& engine, int amount);
    // Pays `cost`, stores the balance and shows it; false, with nothing spent, stored
    // or shown, when the balance is short.
    static bool spendCristal(Engine& engine, int cost);

private:
    static void showOnCounter(Engine& engine);
};

// A crystal flies from where it appeared to the counter text "TextCristal" and adds
// one crystal there.
class Cristal final : public Behaviour {
    HG_BEHAVIOUR(Cristal);
    static void describe(Describe<Self>& d);

    float timeWaitForMove = 0.0f;   // seconds it rests where it appeared
    float speedMoveCristal = 0.0f;  // share of the remaining way covered per second
    bool boolStartMove = false;
    ObjectRef TextPositionCristal;  // found by name when the crystal appears

    void onFirstFrame() override;
    void onFrame(float dt) override;

private:
    Routine waitForMove();
    void collect();
};

}  // namespace hg::game
