#pragma once
// The playtesting bot's hands and eyes: it looks at the field as a player sees it
// (enemies on screen, the home's health bar, the tower bars, the score, the
// prices on the buttons) and answers with a finger on the field and button taps.
// The hands are one thumb (`playtest/thumb.hpp`): every tap goes through the
// engine's hit test at the button's pixels, with the thumb lifted off the field on
// its way there and back. The policy, which README.md's playtest section restates
// for designers:
//
// Aim. The target is the enemy on screen, not dying, that is most urgent: the
// lowest one, with a shooter counted three units lower (it stands and shoots, and
// nothing else removes it), an exploding zombie one and a half lower (it takes a
// chunk of the wall) and the fourth boss five lower (its blast on a worn wall ends
// the run). The thumb is held down at the target's x, so the gun fires all the
// time the thumb is on the field.
//
// Taps, one at a time, looked for every `weaponCheck` seconds while the thumb is
// on the field, with the balances and prices read off the screen (the score and
// crystal counters, the price under each weapon's label, a greyed button): a hint
// card on the field, tapped away; a wall whenever none stands; the laser (crystals) when the home's bar is under a third
// with four enemies near; missiles when four enemies or more are in the lane the
// salvo covers, poison when five are; the roller when three are in its column; the
// free blade towers whenever charged with an enemy in their row; a gift flying
// over once it is wholly on the screen. Score for a wall is kept back while none
// stands.
//
// Upgrades, with banked score between runs: over and over the row whose price,
// as written on its button, is lowest, the gun's damage and reload counting at a
// quarter of their price and the home's health, the wall's health and the
// missiles' count and damage at half, skipping rows that show MAX or a greyed
// price, until no row can be paid; then the same with crystals, keeping one
// laser's worth.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "playtest/field_view.hpp"
#include "playtest/thumb.hpp"

namespace hg::playtest {

struct Skill {
    std::string name;
    float aimError = 0.0f;      // standard deviation of the aim, world units, drawn per target
    double reaction = 0.0;      // seconds between two choices of target
    double lapseRate = 0.0;     // attention lapses a second: the finger lifts
    double lapseSeconds = 0.0;  // how long a lapse lasts
    double weaponCheck = 0.25;  // seconds between two looks at the weapon buttons
    bool buys = true;           // false: spends nothing, neither in a run nor in the shop
    Hand hand;                  // how the thumb moves
    const char* about = "";     // one line for --help
};

// The skills `homeguard playtest` knows, in report order.
const std::vector<Skill>& skills();
const Skill* findSkill(const std::string& name);

// What one run bought, in the order bought: the weapon's button name.
struct Purchase {
    std::string item;
    int price = 0;
};

// What the screen shows: the banked score or the crystals as the open shop writes
// them, and the laser's price under its label; -1 when the text shows no number.
int shownBalance(const Engine& engine, bool crystals);
int laserPrice(const Engine& engine);
// The lowest score price among the open shop's rows not at MAX, -1 when every row is.
int cheapestRow(const Engine& engine);

class Bot {
public:
    Bot(const Skill& skill, std::uint64_t seed) : skill_(skill), random_(seed), thumb_(skill.hand, random_) {}

    // Before a frame of a run of `dt` seconds: steers, fires and taps as the policy
    // says, from what the view saw.
    void play(Engine& engine, const FieldView& view, double dt);
    // The thumb leaves the screen (the run is over).
    void release(Engine& engine);
    // In the open shop: buys upgrades while the banked score pays one, then with
    // crystals, each by a tap of the thumb; `frame` plays one frame of `dt`
    // seconds. Each purchase is the row's name (the button's name without
    // "ButtonScore") and its price; a crystal purchase's name ends in "*".
    template <class Frame>
    std::vector<Purchase> shop(Engine& engine, Frame frame, double dt);

    const std::vector<Purchase>& weapons() const { return weapons_; }
    int giftsTapped() const { return gifts_; }
    const Thumb& thumb() const { return thumb_; }
    // A new run: nothing bought yet, the clocks of the new scene.
    void newRun();

private:
    struct Seen;
    struct Offer;
    void aim(Engine& engine, const Seen& seen);
    // The one tap the policy wants now, if any.
    std::optional<Offer> choose(Engine& engine, const Seen& seen);
    // The next shop purchase: the row to tap, or nothing when no row can be paid.
    std::optional<Purchase> nextRow(Engine& engine, bool crystals, int reserve, const std::vector<std::string>& refused);
    void tapped(Engine& engine);

    Skill skill_;
    std::mt19937_64 random_;
    Thumb thumb_;
    std::vector<Purchase> weapons_;
    std::optional<Purchase> tapping_;  // the weapon the tap under way buys
    bool tappingWall_ = false;
    int gifts_ = 0;
    Handle target_;
    Handle gun_;
    double nextChoice_ = -1.0;
    double nextWeaponCheck_ = 0.0;
    double lapseUntil_ = -1.0;
    double wallBoughtAt_ = -10.0;
    float aimOffset_ = 0.0f;
    float targetX_ = 0.0f;
};

template <class Frame>
std::vector<Purchase> Bot::shop(Engine& engine, Frame frame, double dt) {
    std::vector<Purchase> bought;
    if (!skill_.buys) return bought;
    // Crystals buy the same rows, but one laser's worth is kept for a run gone wrong.
    for (const bool crystals : {false, true}) {
        const int reserve = crystals ? laserPrice(engine) : 0;
        std::vector<std::string> refused;  // rows whose tap bought nothing: the next one is tried
        while (const std::optional<Purchase> row = nextRow(engine, crystals, reserve, refused)) {
            const std::string button = (crystals ? "ButtonCristal" : "ButtonScore") + row->item;
            const int before = shownBalance(engine, crystals);
            thumb_.tap(button);
            for (int guard = 0; !thumb_.free() && guard < 600; ++guard) {
                thumb_.frame(engine, dt);
                frame();
            }
            frame();
            if (shownBalance(engine, crystals) == before) {
                refused.push_back(row->item);
                continue;
            }
            bought.push_back({row->item + (crystals ? "*" : ""), row->price});
        }
    }
    thumb_.release(engine);
    return bought;
}

}  // namespace hg::playtest
