#pragma once
// Teaching by doing: the first time each thing of a run matters, one short card
// points at it, once in a player's life. The cards come from a table in scene
// data, in the order their moments first arise; one at a time, standing in game
// time (a pause holds them), never drawn over a panel that takes touches, and
// gone at a tap on the card, when their time is up, or (the first one) once the
// player has done what it says.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// The moments a hint can wait for; the stored key keeps one bit per moment, by
// this order, so a moment keeps its bit whatever order the table lists them in.
enum class HintNeed : int { FirstRun, Weapon, Gift, TowerCharged, Boss, LostRun, Crystal };

struct HintRow {
    HintNeed need = HintNeed::FirstRun;
    ObjectRef card;        // the UI button the hint is shown on
    std::string text;
    Vec2 anchor{0.5f, 0.5f};  // where the card hangs, as a UI part's anchor and position
    Vec2 position{};
    Vec2 size{560.0f, 110.0f};
    float seconds = 8.0f;      // game seconds it stays without a tap
    float holdSeconds = 0.0f;  // a finger held on the field this long dismisses it (0: never)
};

// The name of a moment in scene data ("firstRun", "weapon", ...).
const char* hintNeedName(HintNeed need);

}  // namespace hg::game

namespace hg {

// Rows as scene data writes them: {"need": "firstRun", "card": "HintCard", "text": ...}.
template <>
struct Codec<game::HintRow> {
    static std::string type();
    static void decode(game::HintRow& v, const Json& j, Resolver& r);
    static void encode(const game::HintRow& v, Json& out, const Resolver& r);
    template <class F>
    static void remap(game::HintRow& v, const F& f) {
        v.card.handle = f(v.card.handle);
    }
};

}  // namespace hg

namespace hg::game {

class Hints final : public Behaviour {
    HG_BEHAVIOUR(Hints);

    std::vector<HintRow> Rows;  // in the order of first need
    ObjectRef Weapons;       // BuyWeapon_: the score prices of the weapons
    ObjectRef Towers;        // SpawnTowerLeft and SpawnTowerRight: their charge
    ObjectRef GiftLane;      // a flying gift is a child of it while it flies
    ObjectRef GameOver;      // the game-over screen
    std::vector<std::string> BossTags;

    // Bits of the moments already shown (stored as "HintsSeen").
    static inline std::int32_t seen = 0;

    void onCreate() override;
    void onFrame(float dt) override;
    void DismissHint();

    static void describe(Describe<Self>& d);

    // True while a shown full-screen panel lies over `card`: a hint never covers one.
    bool covered(const GameObject& card) const;
    // The row on screen now (-1: none).
    int showing() const { return current_; }

private:
    bool needed(HintNeed need) const;
    bool waiting(int row) const;
    void show(int row);
    void hide();

    int current_ = -1;
    float left_ = 0.0f;
    float held_ = 0.0f;
    bool started_ = false;
    int crystalsAtStart_ = 0;
    std::vector<int> queue_;  // rows whose moment has come, waiting their turn
    std::vector<float> remaining_;  // per row: game seconds left of a card that stepped aside
};

}  // namespace hg::game
