#pragma once
// The playtesting bot's hands and eyes: it looks at the field as a player sees it
// (enemies on screen, the home's health bar, the tower bars, the score, the
// prices on the buttons) and answers with a finger on the field and button taps.
// The policy, which README.md's playtest section restates for designers:
//
// Aim. The target is the enemy on screen, not dying, that is most urgent: the
// lowest one, with a shooter counted three units lower (it stands and shoots, and
// nothing else removes it), an exploding zombie one and a half lower (it takes a
// chunk of the wall) and the fourth boss five lower (its blast on a worn wall ends
// the run). The finger is held down at the target's x, so the gun fires all the
// time.
//
// Weapons, paid with the run score, checked every `weaponCheck` seconds: a wall
// whenever none stands; missiles when four enemies or more are in the lane the
// salvo covers, poison when five are; the roller when three are in its column;
// the laser (crystals) when the home's bar is under a third with four enemies
// near. Score for a wall is kept back while none stands. The free blade towers
// are sent whenever charged with an enemy in their row, and every gift that flies
// over is tapped.
//
// Upgrades, with banked score between runs: over and over the row whose price,
// as written on its button, is lowest, the gun's damage and reload counting at a
// quarter of their price and the home's health, the wall's health and the
// missiles' count and damage at half, until no row can be paid; then the same
// with crystals, keeping one laser's worth.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "playtest/field_view.hpp"

namespace hg::playtest {

struct Skill {
    std::string name;
    float aimError = 0.0f;      // standard deviation of the aim, world units, drawn per target
    double reaction = 0.0;      // seconds between two choices of target
    double lapseRate = 0.0;     // attention lapses a second: the finger lifts
    double lapseSeconds = 0.0;  // how long a lapse lasts
    double weaponCheck = 0.25;  // seconds between two looks at the weapon buttons
    bool buys = true;           // false: spends nothing, neither in a run nor in the shop
};

// The three skills `homeguard playtest` knows, in report order.
const std::vector<Skill>& skills();
const Skill* findSkill(const std::string& name);

// What one run bought, in the order bought: the weapon's button name.
struct Purchase {
    std::string item;
    int price = 0;
};

class Bot {
public:
    Bot(const Skill& skill, std::uint64_t seed) : skill_(skill), random_(seed) {}

    // Before a frame of a run: steers, fires and buys as the policy says, from
    // what the view saw.
    void play(Engine& engine, const FieldView& view);
    // The finger leaves the screen (the run is over).
    void release(Engine& engine);
    // In the open shop: buys upgrades while the banked score pays one, then with
    // crystals. Each purchase is the row's name (the button's name without
    // "ButtonScore") and its price; a crystal purchase's name ends in "*".
    std::vector<Purchase> shop(Engine& engine);

    const std::vector<Purchase>& weapons() const { return weapons_; }
    // A new run: nothing bought yet, the clocks of the new scene.
    void newRun();

private:
    struct Seen;
    void aim(Engine& engine, const Seen& seen);
    void buyWeapons(Engine& engine, const Seen& seen);
    void sendTowers(Engine& engine, const Seen& seen);
    void tapGifts(Engine& engine);
    bool buy(Engine& engine, const char* button, int price, int balance, const char* item);

    Skill skill_;
    std::mt19937_64 random_;
    std::vector<Purchase> weapons_;
    Handle target_;
    Handle gun_;
    double nextChoice_ = -1.0;
    double nextWeaponCheck_ = 0.0;
    double lapseUntil_ = -1.0;
    double wallBoughtAt_ = -10.0;
    float aimOffset_ = 0.0f;
    float targetX_ = 0.0f;
    bool fingerDown_ = false;
};

}  // namespace hg::playtest
