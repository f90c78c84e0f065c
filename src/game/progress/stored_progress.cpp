#include "game/progress/stored_progress.hpp"

#include <stdexcept>
#include <string>

namespace hg::game {

namespace {

constexpr StoredType I = StoredType::Int;
constexpr StoredType F = StoredType::Float;

// A price key that is missing leaves the upgrade's scene price in force.
constexpr std::string_view kScenePrice = "the scene price of the upgrade";

}  // namespace

const std::array<StoredKey, kStoredKeyCount> kStoredKeys{{
    {"FirstStartGame", I, "absent: the first-start crystal grant is due", true},
    {"SaveCountKillsWholGame", F, "defoltCountKillsGame of ProgresGame", true},
    {"bollSound", I, "changed of OnOffSound / OnOffSound1", true},

    {"SaveTimeSpawnFirstZombie", F, "defolttimeSpawnFirstZombie", true},
    {"SaveHealthFirstZombie", F, "defolthealthFirstZpmbie", true},
    {"SaveTimeSpawnFastSecondZombie", F, "defolttimeSpawnFastSecondZombie", true},
    {"SaveHealthFastSecondZombie", F, "defolthealthFastSecondZombie", true},
    {"SaveTimeSpawnBossFirst", F, "defolttimeSpawnBossFirst", true},
    {"SaveHealthBossFirst", F, "defolthealthBossFirst", true},
    {"SaveTimeSpawnArmoredThirdZombie", F, "defolttimeSpawnArmoredThirdZombie", true},
    {"SaveHealthArmoredThirdZombie", F, "defolthealthArmoredThirdZombie", true},
    {"SaveTimeSpawnBossSecond", F, "defoltTimeSpawnBossSecond", true},
    {"SaveHealthBossSecond", F, "defoltHealthBossSecond", true},
    {"SaveTimeSpawnShotFourthZombie", F, "defoltTimeSpawnShotFourthZombie", true},
    {"SaveHealthShotFourthZombie", F, "defoltHealthShotFourthZombie", true},
    {"SaveTimeSpawnBossThird", F, "defoltTimeSpawnBossThird", true},
    {"SaveHealthBossThird", F, "defoltHealthBossThird", true},
    {"SaveTimeSpawnBombFivsZombie", F, "defoltTimeSpawnBombFivsZombie", true},
    {"SaveHealthBombFivsZombie", F, "defoltHealthBombFivsZombie", true},
    {"SaveTimeSpawnBombBossFourth", F, "defoltTimeSpawnBombBossFourth", true},
    {"SaveHealthBombBossFourth", F, "defoltHealthBombBossFourth", true},

    {"SaveHighScoreInWasted", I, "highScoreInWasted of ScoreInWasted", true},
    {"SaveScoreInUp", I, "0", true},

    {"SaveHealthHomeUp", I, "defoltHealth of HomeAttack", true},
    {"SaveCostScoreUpHealthHome", I, kScenePrice, true},
    {"SaveCostCristalUpHealthHome", I, kScenePrice, true},

    {"SaveDamageBullet", I, "defoltDamageBullet", true},
    {"SaveCostScoreUpDamageBullet", I, kScenePrice, true},
    {"SaveRechargeBullet", F, "defoltTimeRechargeBullet", true},
    {"SaveCostScoreUpRechargeBullet", I, kScenePrice, true},
    {"SaveCostCristalScoreUpDamageBullet", I, kScenePrice, true},
    {"SaveCostCristalScoreUpRechargeBullet", I, kScenePrice, true},

    {"SaveCountMissile", I, "defoltCountMissile", true},
    {"SaveCostScoreUpCountMissile", I, kScenePrice, true},
    {"SaveDamageMissile", I, "defoltDamageMissile", true},
    {"SaveCostScoreUpDamageMissile", I, kScenePrice, true},
    {"SaveCostCristalUpDamageMissile", I, kScenePrice, true},
    {"SaveCostCristalUpCountMissile", I, kScenePrice, true},

    {"SaveHealthBarrier", I, "defoltHealthBarrier of Barrier", true},
    {"SaveCostScoreUpHealthBarrier", I, kScenePrice, true},
    {"SaveDamageBarrier", I, "defoltDamageBarrier", true},
    {"SaveCostScoreUpDamageBarrier", I, kScenePrice, true},
    {"SaveCostCristalUpHealthBarrier", I, kScenePrice, true},
    {"SaveCostCristalUpDamageBarrier", I, kScenePrice, true},

    {"SaveCountPoison", I, "defoltCountPoison", true},
    {"SaveCostScoreUpCountPoison", I, kScenePrice, true},
    {"SaveDamagePoison", I, "defoltDamagePoison", true},
    {"SaveCostScoreUpDamagePoison", I, kScenePrice, true},
    {"SaveTimeLifePoison", I, "defoltTimeLifePoison", true},
    {"SaveCostScoreUpTimeLifePoison", I, kScenePrice, true},
    {"SaveCostCristalUpDamagePoison", I, kScenePrice, true},
    {"SaveCostCristalUpCountPoison", I, kScenePrice, true},
    {"SaveCostCristalUpTimeLifePoison", I, kScenePrice, true},

    {"SaveDamageCliner", I, "defoltDamageCliner", true},
    {"SaveCostScoreUpDamageCliner", I, kScenePrice, true},
    {"SaveCostCristalUpDamageCliner", I, kScenePrice, true},

    {"SaveDamageTower", I, "defoltDamageTower", true},
    {"SaveCostScoreUpDamageTower", I, kScenePrice, true},
    {"SaveRechargeTower", F, "defoltTimeRechargeTower of SpawnTowerLeft / SpawnTowerRight", true},
    {"SaveCostScoreUpRechargeTower", I, kScenePrice, true},
    {"SaveCostCristalUpDamageTower", I, kScenePrice, true},
    {"SaveCostCristalUpRechargeTower", I, kScenePrice, true},

    // Beside the rules, the game's own memory of the player: the hints already shown
    // and the settings. The reset wipes them too: a fresh start is a new player's.
    {"HintsSeen", I, "0: no hint shown yet", true},
    {"SettingHints", I, "1: hints on", true},
    {"SettingMusic", I, "volumeSteps of Settings: full", true},
    {"SettingEffects", I, "volumeSteps of Settings: full", true},
    {"SettingShake", I, "1: screen shake on", true},
    {"SettingLeftHanded", I, "0: weapon column at the right", true},
    {"SettingTextSize", I, "1: the scene's text sizes", true},
    // Lifetime figures and records (statistics, the title, the game-over screen).
    {"StatRuns", I, "0", true},
    {"StatSecondsPlayed", I, "0", true},
    {"StatBestRunSeconds", I, "0", true},
    {"StatUpgrades", I, "0", true},
    {"StatKillsFirstZombie", I, "0", true},
    {"StatKillsFastSecondZombie", I, "0", true},
    {"StatKillsArmoredThirdZombie", I, "0", true},
    {"StatKillsShotFourthZombie", I, "0", true},
    {"StatKillsBombFivsZombie", I, "0", true},
    {"StatKillsBossFirst", I, "0", true},
    {"StatKillsBossSecond", I, "0", true},
    {"StatKillsBossThird", I, "0", true},
    {"StatKillsBombBossFourth", I, "0", true},
    {"RecordRunKillsFirstZombie", I, "0", true},
    {"RecordRunKillsFastSecondZombie", I, "0", true},
    {"RecordRunKillsArmoredThirdZombie", I, "0", true},
    {"RecordRunKillsShotFourthZombie", I, "0", true},
    {"RecordRunKillsBombFivsZombie", I, "0", true},
    {"RecordRunKillsBossFirst", I, "0", true},
    {"RecordRunKillsBossSecond", I, "0", true},
    {"RecordRunKillsBossThird", I, "0", true},
    {"RecordRunKillsBombBossFourth", I, "0", true},
    {"StatWeaponBarrier", I, "0", true},
    {"StatWeaponMissile", I, "0", true},
    {"StatWeaponPoison", I, "0", true},
    {"StatWeaponCliner", I, "0", true},
    {"StatWeaponLastChance", I, "0", true},

    // Kept by the reset: bought crystals and the ad pacing survive a progress wipe.
    {kCristalKey, I, "none: TextCristal grants defoltCountCristal at the first start", false},
    {"ADSCountLose", I, "0", false},
}};

const StoredKey& storedKey(std::string_view key) {
    for (const auto& entry : kStoredKeys)
        if (entry.key == key) return entry;
    throw std::logic_error("not a key of stored progress: \"" + std::string(key) + "\"");
}

namespace {

std::string checkedKey(std::string_view key, StoredType type) {
    if (storedKey(key).type != type)
        throw std::logic_error("stored progress key \"" + std::string(key) + "\" used with the wrong type");
    return std::string(key);
}

}  // namespace

std::int32_t loadInt(const Store& store, std::string_view key, std::int32_t fallback) {
    const std::string k = checkedKey(key, StoredType::Int);
    return store.hasKey(k) ? store.getInt(k) : fallback;
}

float loadFloat(const Store& store, std::string_view key, float fallback) {
    const std::string k = checkedKey(key, StoredType::Float);
    return store.hasKey(k) ? store.getFloat(k) : fallback;
}

void loadIntIfStored(const Store& store, std::string_view key, std::int32_t& field) {
    field = loadInt(store, key, field);
}

void storeInt(Store& store, std::string_view key, std::int32_t value) {
    store.setInt(checkedKey(key, StoredType::Int), value);
}

void storeFloat(Store& store, std::string_view key, float value) {
    store.setFloat(checkedKey(key, StoredType::Float), value);
}

void resetProgress(Store& store) {
    for (const auto& entry : kStoredKeys)
        if (entry.reset) store.deleteKey(std::string(entry.key));
}

}  // namespace hg::game
