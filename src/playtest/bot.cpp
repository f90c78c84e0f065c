#include "playtest/bot.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::playtest {

const std::vector<Skill>& skills() {
    // The human: a casual player. A third of a second to see and start to move,
    // a thumb that crosses the screen in about half a second and slides along the
    // field a little slower, taps that land a dozen pixels about a button's middle
    // (buttons are 84 to 150 across: a moving gift is missed now and then), one tap
    // in four after a second look, a glance away now and then, weapons looked at
    // about once a second.
    // The sloppy player looks up late, misses by about half a zombie, looks away
    // more often; weapons come late too. The perfect one sees at once and moves
    // fast and exactly, but its taps still take the thumb off the field.
    static const std::vector<Skill> all{
        {.name = "human", .aimError = 0.2f, .reaction = 0.3, .lapseRate = 0.05, .lapseSeconds = 0.8, .weaponCheck = 1.0,
         .hand = {.reaction = 0.3, .dragSpeed = 1200.0f, .reachSpeed = 1600.0f, .tapSpread = 12.0f, .hesitation = 0.25,
                  .tapHold = 0.1},
         .about = "a casual player: reacts in 0.3 s, thumb at 1600 px/s (1200 dragging), taps spread 12 px"},
        {.name = "perfect",
         .hand = {.reaction = 0.0, .dragSpeed = 6000.0f, .reachSpeed = 6000.0f, .tapSpread = 0.0f, .tapHold = 1.0 / 60.0},
         .about = "sees and moves at once and exactly (6000 px/s); taps still lift the thumb"},
        {.name = "sloppy", .aimError = 0.3f, .reaction = 0.35, .lapseRate = 0.1, .lapseSeconds = 1.0, .weaponCheck = 1.5,
         .hand = {.reaction = 0.35, .dragSpeed = 1000.0f, .reachSpeed = 1400.0f, .tapSpread = 16.0f, .hesitation = 0.3,
                  .tapHold = 0.12},
         .about = "aims late and wide, looks away often, reacts in 0.35 s, thumb at 1400 px/s, taps spread 16 px"},
        {.name = "frugal",
         .buys = false,
         .hand = {.reaction = 0.0, .dragSpeed = 6000.0f, .reachSpeed = 6000.0f, .tapSpread = 0.0f, .tapHold = 1.0 / 60.0},
         .about = "the perfect hand, never buys (still sends the free towers and taps gifts)"},
    };
    return all;
}

const Skill* findSkill(const std::string& name) {
    for (const Skill& s : skills())
        if (s.name == name) return &s;
    return nullptr;
}

namespace {

// Where each weapon acts, in world y: the salvos' lane over the field, the
// towers' row just above the wall, the roller's column up the middle.
constexpr float kSalvoLow = -3.6f;
constexpr float kSalvoHigh = 4.0f;
constexpr float kTowerRowLow = -3.8f;
constexpr float kTowerRowHigh = -1.4f;
constexpr float kRollerHalfWidth = 0.9f;

float fill(const Engine& engine, const char* name) {
    const GameObject* o = engine.scene().find(name);
    return o && o->ui ? o->ui->fillAmount : 1.0f;
}

// The number a text ends with ("WALL\n100" ends with 100), -1 when it ends with none.
int trailingNumber(const std::string& text) {
    std::size_t start = text.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    if (start == text.size() || text.size() - start > 9) return -1;
    return std::atoi(text.c_str() + start);
}

std::string textOf(const Engine& engine, const std::string& name) {
    const GameObject* o = engine.scene().find(name);
    return o && o->ui && o->ui->text && o->activeInHierarchy() ? *o->ui->text : std::string();
}

int shownNumber(const Engine& engine, const std::string& name) { return trailingNumber(textOf(engine, name)); }

// The button is shown and a tap on its middle would press it.
bool onTop(const Engine& engine, const GameObject* b) {
    if (!b || !b->ui || !b->ui->button || !b->activeInHierarchy()) return false;
    float x, y, w, h;
    engine.uiRect(*b, x, y, w, h);
    return engine.buttonAt({x + w / 2, y + h / 2}) == b;
}

// A button a player reads as not for now: greyed (every ready colour has a hue),
// covered at its middle (a salvo's clock stands over its button), or not there.
bool greyed(const Engine& engine, const std::string& name) {
    const GameObject* b = engine.scene().find(name);
    if (!onTop(engine, b)) return true;
    const Color& c = b->ui->color;
    return std::abs(c.r - c.g) < 0.02f && std::abs(c.g - c.b) < 0.02f;
}

}  // namespace

int shownBalance(const Engine& engine, bool crystals) {
    return shownNumber(engine, crystals ? "TextCristalUp" : "TextUpScore");
}

int laserPrice(const Engine& engine) { return std::max(0, shownNumber(engine, "ButtonBuyLastChance")); }

int cheapestRow(const Engine& engine) {
    int cheapest = -1;
    for (Handle h : engine.scene().uiObjects()) {
        const GameObject* o = engine.scene().get(h);
        if (!o || !o->ui || !o->ui->button || o->name().rfind("ButtonScore", 0) != 0) continue;
        const std::string row = o->name().substr(std::string("ButtonScore").size());
        if (textOf(engine, "Value" + row).find("MAX") != std::string::npos) continue;
        const int p = shownNumber(engine, "Price" + row);
        if (p >= 0 && (cheapest < 0 || p < cheapest)) cheapest = p;
    }
    return cheapest;
}

// What the weapons and the aim go by this frame.
struct Bot::Seen {
    std::vector<const Sighting*> targets;  // enemies above the gun, not dying
    int inSalvoLane = 0;
    int inRollerColumn = 0;
    bool inTowerRow = false;
    bool wallStands = false;
};

// A tap the policy wants: the button, and what it buys (no item: a free tap).
struct Bot::Offer {
    std::string button;
    std::string item;
    int price = 0;
};

void Bot::play(Engine& engine, const FieldView& view, double dt) {
    Scene& scene = engine.scene();
    const double now = engine.gameTime();
    const GameObject* gun = scene.get(gun_);
    if (!gun) {
        gun = scene.find("Killer");
        if (gun) gun_ = gun->handle();
    }
    const float gunY = gun ? gun->position().y : -5.0f;

    Seen seen;
    seen.wallStands = view.wallStands();
    for (const Sighting& s : view.sightings()) {
        if (s.sort != Sort::Enemy || s.dying || s.at.y < gunY) continue;
        seen.targets.push_back(&s);
        if (s.at.y >= kSalvoLow && s.at.y <= kSalvoHigh) ++seen.inSalvoLane;
        if (s.at.y <= kSalvoHigh && std::abs(s.at.x) <= kRollerHalfWidth) ++seen.inRollerColumn;
        if (s.at.y >= kTowerRowLow && s.at.y <= kTowerRowHigh) seen.inTowerRow = true;
    }
    aim(engine, seen);
    if (tapping_ && thumb_.free()) tapped(engine);
    if (thumb_.free() && !tapping_ && now >= nextWeaponCheck_) {
        nextWeaponCheck_ = now + skill_.weaponCheck;
        if (std::optional<Offer> offer = choose(engine, seen); offer && thumb_.tap(offer->button)) {
            tapping_ = Purchase{offer->item, offer->price};
            tappingWall_ = offer->item == "wall";
            // Once one tap is done the player looks again at once: taps come in runs.
            nextWeaponCheck_ = now;
        }
    }
    thumb_.frame(engine, dt);
}

// The tap is over: a weapon it hit is bought (the button showed it could be); a
// free tap is counted.
void Bot::tapped(Engine& engine) {
    if (thumb_.lastTapHit()) {
        if (tapping_->item == "gift") ++gifts_;
        else if (!tapping_->item.empty()) weapons_.push_back(*tapping_);
        if (tappingWall_) wallBoughtAt_ = engine.gameTime();
    }
    tapping_.reset();
    tappingWall_ = false;
}

void Bot::aim(Engine& engine, const Seen& seen) {
    const double now = engine.gameTime();
    if (skill_.lapseRate > 0.0 && now >= lapseUntil_) {
        // A lapse starts with the frame's share of the rate.
        std::bernoulli_distribution lapse(skill_.lapseRate / 60.0);
        if (lapse(random_)) lapseUntil_ = now + skill_.lapseSeconds;
    }
    if (now < lapseUntil_) {
        thumb_.steer(std::nullopt);
        return;
    }
    if (now >= nextChoice_ || !engine.scene().get(target_)) {
        nextChoice_ = now + skill_.reaction;
        target_ = {};
        float best = std::numeric_limits<float>::max();
        for (const Sighting* t : seen.targets)
            if (t->at.y - t->urgency < best) best = t->at.y - t->urgency, target_ = t->handle;
        std::normal_distribution<float> miss(0.0f, skill_.aimError);
        aimOffset_ = skill_.aimError > 0.0f ? miss(random_) : 0.0f;
    }
    if (const GameObject* t = engine.scene().get(target_)) targetX_ = t->position().x + aimOffset_;
    thumb_.steer(engine.worldToScreen({targetX_, 0.0f, 0.0f}).x);
}

void Bot::release(Engine& engine) {
    thumb_.steer(std::nullopt);
    thumb_.release(engine);
    tapping_.reset();
}

void Bot::newRun() {
    weapons_.clear();
    gifts_ = 0;
    tapping_.reset();
    tappingWall_ = false;
    target_ = {};
    gun_ = {};
    nextChoice_ = -1.0;
    nextWeaponCheck_ = 0.0;
    lapseUntil_ = -1.0;
    wallBoughtAt_ = -10.0;
}

std::optional<Bot::Offer> Bot::choose(Engine& engine, const Seen& seen) {
    const double now = engine.gameTime();
    // What the screen shows: the score and the crystals, each weapon's price under
    // its label, and whether its button is greyed (not payable, or a salvo running).
    // A hint card on the field is tapped away first: it stands over the play.
    if (onTop(engine, engine.scene().find("HintCard"))) return Offer{"HintCard", "", 0};
    const int score = shownNumber(engine, "TextScoreInGame");
    const int crystals = shownNumber(engine, "TextCristal");
    const auto offer = [&](const char* button, const char* item, int balance, int reserve) -> std::optional<Offer> {
        const int price = shownNumber(engine, button);
        if (price < 0 || greyed(engine, button) || balance - reserve < price) return std::nullopt;
        return Offer{button, item, price};
    };
    if (skill_.buys) {
        // A wall bought stands a second later: until then it counts as standing.
        const bool wall = seen.wallStands || now - wallBoughtAt_ < 1.5;
        if (!wall)
            if (auto o = offer("ButtonBuyBarrier", "wall", score, 0)) return o;
        const int keep = wall ? 0 : std::max(0, shownNumber(engine, "ButtonBuyBarrier"));
        if (fill(engine, "HealthHomeFill") < 1.0f / 3.0f && seen.inSalvoLane >= 4 && engine.scene().countTag("LastChance") == 0)
            if (auto o = offer("ButtonBuyLastChance", "laser", crystals, 0)) return o;
        if (seen.inSalvoLane >= 4)
            if (auto o = offer("ButtonBuyMissile", "missiles", score, keep)) return o;
        if (seen.inSalvoLane >= 5)
            if (auto o = offer("ButtonBuyPoison", "poison", score, keep)) return o;
        if (seen.inRollerColumn >= 3 && engine.scene().countTag("Cliner") == 0)
            if (auto o = offer("ButtonBuyCliner", "roller", score, keep)) return o;
    }
    // The towers are free: even a player who never spends sends them.
    if (seen.inTowerRow)
        for (const auto& [button, bar] : {std::pair{"ButtonActivateTowerLeft", "ProgresBarLeftTowerFill"},
                                          std::pair{"ButtonActivateTowerRigft", "ProgresBarRightTowerFill"}})
            if (engine.scene().find(button) && fill(engine, bar) <= 0.0f) return Offer{button, "", 0};
    // A gift is free: every player who sees one taps it, once it is wholly on the screen.
    if (const GameObject* gift = engine.scene().find("FlyingGiftButton"); gift && gift->ui) {
        float x, y, w, h;
        engine.uiRect(*gift, x, y, w, h);
        if (x >= 0.0f && x + w <= engine.screenSize().x) return Offer{"FlyingGiftButton", "gift", 0};
    }
    return std::nullopt;
}

std::optional<Purchase> Bot::nextRow(Engine& engine, bool crystals, int reserve, const std::vector<std::string>& refused) {
    // What carries every run counts at a fraction of its price: the gun a quarter,
    // the home, the wall and the missiles half.
    static const std::map<std::string, double> weights{
        {"DamageBullet", 0.25}, {"RechangeBullet", 0.25}, {"HealthHome", 0.5},
        {"HealthBarrier", 0.5}, {"CountMissile", 0.5},    {"DamageMissile", 0.5}};
    const std::string button = crystals ? "ButtonCristal" : "ButtonScore";
    const std::string price = crystals ? "PriceCristal" : "Price";
    const int balance = shownBalance(engine, crystals);
    std::optional<Purchase> choice;
    double best = std::numeric_limits<double>::max();
    for (Handle h : engine.scene().uiObjects()) {
        const GameObject* o = engine.scene().get(h);
        if (!o || !o->ui || !o->ui->button || !o->activeInHierarchy()) continue;
        if (o->name().rfind(button, 0) != 0) continue;
        const std::string row = o->name().substr(button.size());
        if (std::find(refused.begin(), refused.end(), row) != refused.end()) continue;
        // A row at its end shows MAX by its value; a price it cannot pay is greyed.
        if (textOf(engine, "Value" + row).find("MAX") != std::string::npos || greyed(engine, o->name())) continue;
        const int p = shownNumber(engine, price + row);
        if (p < 0 || p > balance - reserve) continue;
        const auto weight = weights.find(row);
        const double cost = static_cast<double>(p) * (weight == weights.end() ? 1.0 : weight->second);
        if (cost < best) best = cost, choice = Purchase{row, p};
    }
    return choice;
}

}  // namespace hg::playtest
