#pragma once
// What the game remembers of a player's runs beside the rules: lifetime kills by
// kind, bosses beaten, runs, time played, the best run, weapons and upgrades
// bought, and the most of each kind killed in one run. The title shows them at a
// glance and in full on its statistics screen; the game-over screen names a close
// call and the records a run has set.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg {
class Engine;
class Store;
}  // namespace hg

namespace hg::game {

// The enemy kinds by their contact tags; the last four are the bosses.
inline constexpr std::array<std::string_view, 9> kRecordKinds{
    "FirstZombie", "FastSecondZombie", "ArmoredThirdZombie", "ShotFourthZombie", "BombFivsZombie",
    "BossFirst",   "BossSecond",       "BossThird",          "BombBossFourth"};
inline constexpr std::size_t kFirstBossKind = 5;
// The weapons of a run, as their stored counts name them.
inline constexpr std::array<std::string_view, 5> kRecordWeapons{"Barrier", "Missile", "Poison", "Cliner", "LastChance"};

struct Records {
    // Called as each enemy dies (its death reported), and at each purchase.
    static void killed(Engine& engine, std::string_view tag);
    static void weaponBought(Engine& engine, std::string_view weapon);
    static void upgradeBought(Engine& engine);

    // This run's kills by kind; a game scene starts them afresh.
    static inline std::array<int, kRecordKinds.size()> runKills{};
};

// The stored keys of a kind's lifetime kills and its one-run record, and a weapon's count.
std::string killsKey(std::string_view tag);
std::string runRecordKey(std::string_view tag);
std::string weaponKey(std::string_view weapon);
// Lifetime figures, read from the store.
int bossesBeaten(const Store& store);
int totalKills(const Store& store);

// On the game scene: starts the run's tallies, and when the game-over screen opens
// stores the run (count, time, best length, records by kind) and writes what it
// set into `Text`: a near miss of the best score, the records per kind.
class RunRecords final : public Behaviour {
    HG_BEHAVIOUR(RunRecords);
    ObjectRef GameOver;  // the game-over screen
    ObjectRef Text;      // a text on it
    std::vector<std::string> KindNames;  // plural names of the kinds, in kRecordKinds' order
    float nearShare = 0.15f;  // a score this close under the best (share of the best) is a close call

    void onCreate() override;
    void onFrame(float dt) override;
    static void describe(Describe<Self>& d);

private:
    void runEnded();
    bool ended_ = false;
};

// On the title: the best score, bosses beaten and total kills at a glance, and the
// statistics screen.
class TitleRecords final : public Behaviour {
    HG_BEHAVIOUR(TitleRecords);
    ObjectRef Glance;       // a text: one line of the lifetime figures (hidden before the first run)
    ObjectRef Statistics;   // the statistics screen
    ObjectRef StatisticsText;
    std::vector<std::string> KindNames;
    std::vector<std::string> WeaponNames;  // in kRecordWeapons' order

    void onFirstFrame() override;
    void OpenStatistics();
    void CloseStatistics();
    static void describe(Describe<Self>& d);
};

// "1,234": thousands apart, as the title and the statistics write figures.
std::string groupedNumber(long long n);

}  // namespace hg::game
