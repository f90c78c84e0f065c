#include "playtest/bot.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "game/economy/buy_weapon.hpp"
#include "game/economy/score_in_game.hpp"
#include "game/economy/text_cristal.hpp"

namespace hg::playtest {

const std::vector<Skill>& skills() {
    // A sloppy player looks up a third of a second late, misses by about half a
    // zombie, and looks away from the field now and then; weapons come late too.
    static const std::vector<Skill> all{
        {.name = "perfect"},
        {.name = "sloppy", .aimError = 0.3f, .reaction = 0.35, .lapseRate = 0.1, .lapseSeconds = 1.0, .weaponCheck = 1.5},
        {.name = "frugal", .buys = false},
    };
    return all;
}

const Skill* findSkill(const std::string& name) {
    for (const Skill& s : skills())
        if (s.name == name) return &s;
    return nullptr;
}

namespace {

// The finger rests three quarters down the screen: below the weapon buttons,
// above the tower buttons and the home's bar, so holding it never taps a button.
constexpr float kFingerHeight = 0.78f;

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

}  // namespace

// What the weapons and the aim go by this frame.
struct Bot::Seen {
    std::vector<const Sighting*> targets;  // enemies above the gun, not dying
    int inSalvoLane = 0;
    int inRollerColumn = 0;
    bool inTowerRow = false;
    bool wallStands = false;
};

void Bot::play(Engine& engine, const FieldView& view) {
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
    if (now >= nextWeaponCheck_) {
        nextWeaponCheck_ = now + skill_.weaponCheck;
        buyWeapons(engine, seen);
        sendTowers(engine, seen);
        tapGifts(engine);
    }
}

void Bot::aim(Engine& engine, const Seen& seen) {
    const double now = engine.gameTime();
    if (skill_.lapseRate > 0.0 && now >= lapseUntil_) {
        // A lapse starts with the frame's share of the rate.
        std::bernoulli_distribution lapse(skill_.lapseRate / 60.0);
        if (lapse(random_)) lapseUntil_ = now + skill_.lapseSeconds;
    }
    if (now < lapseUntil_) {
        release(engine);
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
    const Vec2 screen = engine.screenSize();
    const Vec2 finger{engine.worldToScreen({targetX_, 0.0f, 0.0f}).x, screen.y * kFingerHeight};
    if (fingerDown_) {
        engine.touchMove(finger);
    } else {
        engine.touchDown(finger);
        fingerDown_ = true;
    }
}

void Bot::release(Engine& engine) {
    if (!fingerDown_) return;
    engine.touchUp();
    fingerDown_ = false;
}

void Bot::newRun() {
    weapons_.clear();
    target_ = {};
    gun_ = {};
    nextChoice_ = -1.0;
    nextWeaponCheck_ = 0.0;
    lapseUntil_ = -1.0;
    wallBoughtAt_ = -10.0;
}

bool Bot::buy(Engine& engine, const char* button, int price, int balance, const char* item) {
    GameObject* b = engine.scene().find(button);
    if (!b || balance < price) return false;
    const int score = game::ScoreInGame::scoreInGame;
    const int crystals = game::TextCristal::countCristal;
    if (!engine.press(*b)) return false;
    if (game::ScoreInGame::scoreInGame == score && game::TextCristal::countCristal == crystals) return false;
    weapons_.push_back({item, price});
    return true;
}

void Bot::buyWeapons(Engine& engine, const Seen& seen) {
    const GameObject* manager = engine.scene().find("GameManagerBuyWeapon");
    const auto* prices = manager ? manager->get<game::BuyWeapon_>() : nullptr;
    if (!skill_.buys || !prices) return;
    const double now = engine.gameTime();
    // A wall bought stands a second later: until then it counts as standing.
    const bool wall = seen.wallStands || now - wallBoughtAt_ < 1.5;
    if (!wall && buy(engine, "ButtonBuyBarrier", prices->costBarrier, game::ScoreInGame::scoreInGame, "wall"))
        wallBoughtAt_ = now;
    const auto spare = [&] { return game::ScoreInGame::scoreInGame - (wall ? 0 : prices->costBarrier); };
    if (seen.inSalvoLane >= 4) buy(engine, "ButtonBuyMissile", prices->costMissile, spare(), "missiles");
    if (seen.inSalvoLane >= 5) buy(engine, "ButtonBuyPoison", prices->costPoison, spare(), "poison");
    if (seen.inRollerColumn >= 3 && engine.scene().countTag("Cliner") == 0)
        buy(engine, "ButtonBuyCliner", prices->costCliner, spare(), "roller");
    if (fill(engine, "HealthHomeFill") < 1.0f / 3.0f && seen.inSalvoLane >= 4 && engine.scene().countTag("LastChance") == 0)
        buy(engine, "ButtonBuyLastChance", prices->costLastChance, game::TextCristal::countCristal, "laser");
}

void Bot::tapGifts(Engine& engine) {
    // A gift is free: every player who sees one taps it.
    if (GameObject* gift = engine.scene().find("FlyingGiftButton")) engine.press(*gift);
}

void Bot::sendTowers(Engine& engine, const Seen& seen) {
    // The towers are free: even a player who never spends sends them.
    if (!seen.inTowerRow) return;
    for (const auto& [button, bar] : {std::pair{"ButtonActivateTowerLeft", "ProgresBarLeftTowerFill"},
                                      std::pair{"ButtonActivateTowerRigft", "ProgresBarRightTowerFill"}}) {
        GameObject* b = engine.scene().find(button);
        if (b && fill(engine, bar) <= 0.0f) engine.press(*b);
    }
}

namespace {

// One shop purchase: the row whose price, as its button shows it, is lowest once
// weighed, among the rows `balance` can pay. Its buttons are named `button` + the
// row's name and their price texts `price` + the row's name. Returns the row's name
// and the price, or an empty name when no row can be paid or the tap bought nothing.
// `balance` is the live class-wide balance itself, read again after the tap.
Purchase buyCheapest(Engine& engine, const std::string& button, const std::string& price, const int& balance, int reserve) {
    // What carries every run counts at a fraction of its price: the gun a quarter,
    // the home, the wall and the missiles half.
    static const std::map<std::string, double> weights{
        {"DamageBullet", 0.25}, {"RechangeBullet", 0.25}, {"HealthHome", 0.5},
        {"HealthBarrier", 0.5}, {"CountMissile", 0.5},    {"DamageMissile", 0.5}};
    GameObject* choice = nullptr;
    Purchase bought;
    double best = std::numeric_limits<double>::max();
    for (Handle h : engine.scene().objects()) {
        GameObject* o = engine.scene().get(h);
        if (!o || !o->ui || !o->ui->button || !o->ui->interactable || !o->activeInHierarchy()) continue;
        if (o->name().rfind(button, 0) != 0) continue;
        const std::string row = o->name().substr(button.size());
        const GameObject* text = engine.scene().find(price + row);
        if (!text || !text->ui || !text->ui->text) continue;
        char* end = nullptr;
        const long p = std::strtol(text->ui->text->c_str(), &end, 10);
        if (end == text->ui->text->c_str() || *end != '\0' || p > balance - reserve) continue;
        const auto weight = weights.find(row);
        const double cost = static_cast<double>(p) * (weight == weights.end() ? 1.0 : weight->second);
        if (cost < best) best = cost, choice = o, bought = {row, static_cast<int>(p)};
    }
    const int before = balance;
    if (!choice || !engine.press(*choice) || balance == before) return {};
    return bought;
}

}  // namespace

std::vector<Purchase> Bot::shop(Engine& engine) {
    std::vector<Purchase> bought;
    if (!skill_.buys) return bought;
    for (Purchase p; !(p = buyCheapest(engine, "ButtonScore", "Price", game::ScoreInGame::scoreInUp, 0)).item.empty();)
        bought.push_back(p);
    // Crystals buy the same rows, but one laser's worth is kept for a run gone wrong.
    const GameObject* manager = engine.scene().find("GameManagerBuyWeapon");
    const auto* prices = manager ? manager->get<game::BuyWeapon_>() : nullptr;
    const int laser = prices ? prices->costLastChance : 0;
    for (Purchase p;
         !(p = buyCheapest(engine, "ButtonCristal", "PriceCristal", game::TextCristal::countCristal, laser)).item.empty();)
        bought.push_back({p.item + "*", p.price});
    return bought;
}

}  // namespace hg::playtest
