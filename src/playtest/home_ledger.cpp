#include "playtest/home_ledger.hpp"

#include <algorithm>
#include <map>

#include "game/defences/home.hpp"
#include "platform/core/object.hpp"

namespace hg::playtest {
namespace {

using game::HomeAttack;

// How far above the home's roof an attacker still counts as at the door (world
// units): a biter stands on it, a shot or a bomb is a frame away.
constexpr float kDoorReach = 1.2f;
constexpr double kLastSeconds = 10.0;

// The kinds that bite, each with its timer and damage on the home.
struct Biter {
    const char* kind;
    float HomeAttack::*timer;
    int HomeAttack::*damage;
};
const Biter kBiters[] = {
    {"FirstZombie", &HomeAttack::_attackDelayFirstZombie, &HomeAttack::damageFirstZombie},
    {"BossFirst", &HomeAttack::_attackDelayBossFirst, &HomeAttack::damageBossFirst},
    {"ArmoredThirdZombie", &HomeAttack::_attackDelayArmoredThirdZombie, &HomeAttack::damageArmoredThirdZombie},
    {"BossSecond", &HomeAttack::_attackDelayBossSecond, &HomeAttack::damageBossSecond},
    {"FastSecondZombie", &HomeAttack::_attackDelayFastSeconfZombie, &HomeAttack::damageFastSeconfZombie},
};

// The kinds that hit once, with the home's damage for each, largest first.
struct Hitter {
    const char* kind;
    int HomeAttack::*damage;
};
const Hitter kHitters[] = {
    {"BombFivsZombie", &HomeAttack::damageBombFivsZombie},
    {"BulletBossThird", &HomeAttack::damageBulletBossThird},
    {"BulletShotFourthZombie", &HomeAttack::damageBulletShotFourthZombie},
};

const HomeAttack* attackOf(const GameObject* home) { return home ? home->get<HomeAttack>() : nullptr; }

}  // namespace

void HomeLedger::clear() {
    losses_.clear();
    timers_.clear();
    door_.clear();
    health_ = 0;
    fellAt_ = 0.0;
}

void HomeLedger::before(const GameObject& home, const FieldView& view) {
    const HomeAttack* h = attackOf(&home);
    if (!h) return;
    health_ = h->_healthNow;
    timers_.clear();
    for (const Biter& b : kBiters) timers_.push_back(h->*b.timer);
    const float roof = home.position().y + (home.body && !home.body->circle ? home.body->size.y / 2 : 0.5f);
    std::map<std::string, int> seen;
    for (const Sighting& s : view.sightings())
        if (s.at.y <= roof + kDoorReach) ++seen[s.tag];
    door_.assign(seen.begin(), seen.end());
}

void HomeLedger::lose(double at, const std::string& kind, int amount) {
    if (amount > 0) losses_.push_back({at, kind, amount});
}

void HomeLedger::after(const GameObject* home, double seconds) {
    const HomeAttack* h = attackOf(home);
    if (timers_.empty()) return;
    // A home that fell this frame is gone with its values: it lost what it had left.
    int lost = h ? health_ - h->_healthNow : health_;
    if (!h) fellAt_ = seconds;
    if (h) {
        for (std::size_t i = 0; i < std::size(kBiters); ++i)
            if (h->*kBiters[i].timer < timers_[i]) {
                const int d = std::min(lost, h->*kBiters[i].damage);
                lose(seconds, kBiters[i].kind, d);
                lost -= d;
            }
    }
    const auto at = [&](const char* kind) {
        const auto it = std::find_if(door_.begin(), door_.end(), [&](const auto& d) { return d.first == kind; });
        return it == door_.end() ? 0 : it->second;
    };
    if (h)
        for (const Hitter& k : kHitters)
            for (int n = at(k.kind); n > 0 && lost >= h->*k.damage && h->*k.damage > 0; --n) {
                lose(seconds, k.kind, h->*k.damage);
                lost -= h->*k.damage;
            }
    if (lost <= 0) return;
    // What is left: the fourth boss's blast if it stood at the door, else the most
    // numerous kind there (the fall's frame took the home and its bite timers along).
    if (at("BombBossFourth") > 0) return lose(seconds, "BombBossFourth", lost);
    const auto most = std::max_element(door_.begin(), door_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    lose(seconds, most == door_.end() ? "unseen" : most->first, lost);
}

std::vector<std::pair<std::string, int>> HomeLedger::total() const {
    std::map<std::string, int> sum;
    for (const Loss& l : losses_) sum[l.kind] += l.amount;
    std::vector<std::pair<std::string, int>> out(sum.begin(), sum.end());
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

std::string HomeLedger::cause() const {
    const double end = losses_.empty() ? 0.0 : std::max(fellAt_, losses_.back().at);
    std::map<std::string, int> sum;
    for (const Loss& l : losses_)
        if (l.at >= end - kLastSeconds) sum[l.kind] += l.amount;
    std::vector<std::pair<std::string, int>> out(sum.begin(), sum.end());
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text;
    for (const auto& [kind, n] : out) text += (text.empty() ? "" : " ") + kind + " " + std::to_string(n);
    return text.empty() ? "nothing" : text;
}

}  // namespace hg::playtest
