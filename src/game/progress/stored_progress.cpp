/*
 * Guards access to the store with one table of keys and derives the progress reset from that same
 * table. The typed loads and writes first pass their key through checkedKey, which finds its row
 * with storedKey and compares the type, so a misspelled or mistyped key throws before the store is
 * touched. The reset flag of a row decides both what resetProgress deletes and what resetEffect
 * reports as lost or kept, which keeps the question shown to the player in step with the deletion.
 * resetQuestion then turns those two lists into wrapped text.
 */
#include "game/progress/stored_progress.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace hg::game {

namespace {

// The type in a row decides which calls accept its key: an Int row works with loadInt and
// storeInt, a Float row with loadFloat and storeFloat.
constexpr StoredType I = StoredType::Int;
constexpr StoredType F = StoredType::Float;

// A price key that is missing leaves the upgrade's scene price in force.
constexpr std::string_view kScenePrice = "the scene price of the upgrade";

// What the player calls what the keys hold, as the reset's question says it. The
// crystals are one thing to a player: the count and the first-start mark whose
// loss grants the first crystals again in its place.
constexpr std::string_view kCrystalsWords = "crystals";
// Rows are grouped by comparing these words, so rows that belong together must carry identical
// text; one differing letter would list the same thing twice in the question.
constexpr std::string_view kLevelsWords = "kills and levels";
constexpr std::string_view kUpgradesWords = "upgrades";
constexpr std::string_view kStatsWords = "statistics and records";
constexpr std::string_view kSettingsWords = "the settings";

}  // namespace

// The row count must equal kStoredKeyCount: an extra row does not compile, but a missing one
// leaves a blank entry at the end, whose empty words would join the kept list. The fallback column
// is descriptive text only; the load functions return the fallback their caller passes. Row order
// also sets the order of the items in the reset's question.
const std::array<StoredKey, kStoredKeyCount> kStoredKeys{{
    {"FirstStartGame", I, "absent: the first-start crystal grant is due", true, kCrystalsWords},
    {"SaveCountKillsWholGame", F, "defoltCountKillsGame of ProgresGame", true, kLevelsWords},
    {"bollSound", I, "changed of OnOffSound / OnOffSound1", true, kSettingsWords},

    {"SaveTimeSpawnFirstZombie", F, "defolttimeSpawnFirstZombie", true, kLevelsWords},
    {"SaveHealthFirstZombie", F, "defolthealthFirstZpmbie", true, kLevelsWords},
    {"SaveTimeSpawnFastSecondZombie", F, "defolttimeSpawnFastSecondZombie", true, kLevelsWords},
    {"SaveHealthFastSecondZombie", F, "defolthealthFastSecondZombie", true, kLevelsWords},
    {"SaveTimeSpawnBossFirst", F, "defolttimeSpawnBossFirst", true, kLevelsWords},
    {"SaveHealthBossFirst", F, "defolthealthBossFirst", true, kLevelsWords},
    {"SaveTimeSpawnArmoredThirdZombie", F, "defolttimeSpawnArmoredThirdZombie", true, kLevelsWords},
    {"SaveHealthArmoredThirdZombie", F, "defolthealthArmoredThirdZombie", true, kLevelsWords},
    {"SaveTimeSpawnBossSecond", F, "defoltTimeSpawnBossSecond", true, kLevelsWords},
    {"SaveHealthBossSecond", F, "defoltHealthBossSecond", true, kLevelsWords},
    {"SaveTimeSpawnShotFourthZombie", F, "defoltTimeSpawnShotFourthZombie", true, kLevelsWords},
    {"SaveHealthShotFourthZombie", F, "defoltHealthShotFourthZombie", true, kLevelsWords},
    {"SaveTimeSpawnBossThird", F, "defoltTimeSpawnBossThird", true, kLevelsWords},
    {"SaveHealthBossThird", F, "defoltHealthBossThird", true, kLevelsWords},
    {"SaveTimeSpawnBombFivsZombie", F, "defoltTimeSpawnBombFivsZombie", true, kLevelsWords},
    {"SaveHealthBombFivsZombie", F, "defoltHealthBombFivsZombie", true, kLevelsWords},
    {"SaveTimeSpawnBombBossFourth", F, "defoltTimeSpawnBombBossFourth", true, kLevelsWords},
    {"SaveHealthBombBossFourth", F, "defoltHealthBombBossFourth", true, kLevelsWords},

    {"SaveHighScoreInWasted", I, "highScoreInWasted of ScoreInWasted", true, "best score"},
    {"SaveScoreInUp", I, "0", true, "banked score"},

    {"SaveHealthHomeUp", I, "defoltHealth of HomeAttack", true, kUpgradesWords},
    {"SaveCostScoreUpHealthHome", I, kScenePrice, true, kUpgradesWords},
    {"SaveCostCristalUpHealthHome", I, kScenePrice, true, kUpgradesWords},

    {"SaveDamageBullet", I, "defoltDamageBullet", true, kUpgradesWords},
    {"SaveCostScoreUpDamageBullet", I, kScenePrice, true, kUpgradesWords},
    {"SaveRechargeBullet", F, "defoltTimeRechargeBullet", true, kUpgradesWords},
    {"SaveCostScoreUpRechargeBullet", I, kScenePrice, true, kUpgradesWords},
    {"SaveCostCristalScoreUpDamageBullet", I, kScenePrice, true, kUpgradesWords},
    {"SaveCostCristalScoreUpRechargeBullet", I, kScenePrice, true, kUpgradesWords},

    {"SaveCountMissile", I, "defoltCountMissile", true, kUpgradesWords},
    {"SaveCostScoreUpCountMissile", I, kScenePrice, true, kUpgradesWords},
    {"SaveDamageMissile", I, "defoltDamageMissile", true, kUpgradesWords},
    {"SaveCostScoreUpDamageMissile", I, kScenePrice, true, kUpgradesWords},
    {"SaveCostCristalUpDamageMissile", I, kScenePrice, true, kUpgradesWords},
    {"SaveCostCristalUpCountMissile", I, kScenePrice, true, kUpgradesWords},

    {"SaveHealthBarrier", I, "defoltHealthBarrier of Barrier", true, kUpgradesWords},
    {"SaveCostScoreUpHealthBarrier", I, kScenePrice, true, kUpgradesWords},
    {"SaveDamageBarrier", I, "defoltDamageBarrier", true, kUpgradesWords},
    {"SaveCostScoreUpDamageBarrier", I, kScenePrice, true, kUpgradesWords},
    {"SaveCostCristalUpHealthBarrier", I, kScenePrice, true, kUpgradesWords},
    {"SaveCostCristalUpDamageBarrier", I, kScenePrice, true, kUpgradesWords},

    {"SaveCountPoison", I, "defoltCountPoison", true, kUpgradesWords},
    {"SaveCostScoreUpCountPoison", I, kScenePrice, true, kUpgradesWords},
    {"SaveDamagePoison", I, "defoltDamagePoison", true, kUpgradesWords},
    {"SaveCostScoreUpDamagePoison", I, kScenePrice, true, kUpgradesWords},
    {"SaveTimeLifePoison", I, "defoltTimeLifePoison", true, kUpgradesWords},
    {"SaveCostScoreUpTimeLifePoison", I, kScenePrice, true, kUpgradesWords},
    {"SaveCostCristalUpDamagePoison", I, kScenePrice, true, kUpgradesWords},
    {"SaveCostCristalUpCountPoison", I, kScenePrice, true, kUpgradesWords},
    {"SaveCostCristalUpTimeLifePoison", I, kScenePrice, true, kUpgradesWords},

    {"SaveDamageCliner", I, "defoltDamageCliner", true, kUpgradesWords},
    {"SaveCostScoreUpDamageCliner", I, kScenePrice, true, kUpgradesWords},
    {"SaveCostCristalUpDamageCliner", I, kScenePrice, true, kUpgradesWords},

    {"SaveDamageTower", I, "defoltDamageTower", true, kUpgradesWords},
    {"SaveCostScoreUpDamageTower", I, kScenePrice, true, kUpgradesWords},
    {"SaveRechargeTower", F, "defoltTimeRechargeTower of SpawnTowerLeft / SpawnTowerRight", true, kUpgradesWords},
    {"SaveCostScoreUpRechargeTower", I, kScenePrice, true, kUpgradesWords},
    {"SaveCostCristalUpDamageTower", I, kScenePrice, true, kUpgradesWords},
    {"SaveCostCristalUpRechargeTower", I, kScenePrice, true, kUpgradesWords},

    // Beside the rules, the game's own memory of the player: the hints already shown
    // and the settings. The reset wipes them too: a fresh start is a new player's.
    {"HintsSeen", I, "0: no hint shown yet", true, "the hints already shown"},
    {"SettingHints", I, "1: hints on", true, kSettingsWords},
    {"SettingMusic", I, "volumeSteps of Settings: full", true, kSettingsWords},
    {"SettingEffects", I, "volumeSteps of Settings: full", true, kSettingsWords},
    {"SettingShake", I, "1: screen shake on", true, kSettingsWords},
    {"SettingLeftHanded", I, "0: weapon column at the right", true, kSettingsWords},
    {"SettingTextSize", I, "1: the scene's text sizes", true, kSettingsWords},
    {"DailyRewardDay", I, "absent: the first visit starts the streak", true, "the daily reward's streak"},
    {"DailyStreak", I, "0", true, "the daily reward's streak"},
    // Lifetime figures and records (statistics, the title, the game-over screen).
    {"StatRuns", I, "0", true, kStatsWords},
    {"StatSecondsPlayed", I, "0", true, kStatsWords},
    {"StatBestRunSeconds", I, "0", true, kStatsWords},
    {"StatUpgrades", I, "0", true, kStatsWords},
    {"StatKillsFirstZombie", I, "0", true, kStatsWords},
    {"StatKillsFastSecondZombie", I, "0", true, kStatsWords},
    {"StatKillsArmoredThirdZombie", I, "0", true, kStatsWords},
    {"StatKillsShotFourthZombie", I, "0", true, kStatsWords},
    {"StatKillsBombFivsZombie", I, "0", true, kStatsWords},
    {"StatKillsBossFirst", I, "0", true, kStatsWords},
    {"StatKillsBossSecond", I, "0", true, kStatsWords},
    {"StatKillsBossThird", I, "0", true, kStatsWords},
    {"StatKillsBombBossFourth", I, "0", true, kStatsWords},
    {"RecordRunKillsFirstZombie", I, "0", true, kStatsWords},
    {"RecordRunKillsFastSecondZombie", I, "0", true, kStatsWords},
    {"RecordRunKillsArmoredThirdZombie", I, "0", true, kStatsWords},
    {"RecordRunKillsShotFourthZombie", I, "0", true, kStatsWords},
    {"RecordRunKillsBombFivsZombie", I, "0", true, kStatsWords},
    {"RecordRunKillsBossFirst", I, "0", true, kStatsWords},
    {"RecordRunKillsBossSecond", I, "0", true, kStatsWords},
    {"RecordRunKillsBossThird", I, "0", true, kStatsWords},
    {"RecordRunKillsBombBossFourth", I, "0", true, kStatsWords},
    {"StatWeaponBarrier", I, "0", true, kStatsWords},
    {"StatWeaponMissile", I, "0", true, kStatsWords},
    {"StatWeaponPoison", I, "0", true, kStatsWords},
    {"StatWeaponCliner", I, "0", true, kStatsWords},
    {"StatWeaponLastChance", I, "0", true, kStatsWords},

    // Kept by the reset: bought crystals and the ad pacing survive a progress wipe.
    {kCristalKey, I, "none: TextCristal grants defoltCountCristal at the first start", false, kCrystalsWords},
    {"ADSCountLose", I, "0", false, "the pace of ads"},
    // The highest purchase number granted: a purchase handed again (after a restart,
    // or a reset) is never granted twice.
    {"PurchaseGranted", I, "0", false, "purchases already granted"},
}};

// Returns a reference into the constant table, so it stays valid after the call and callers need
// not copy the row.
const StoredKey& storedKey(std::string_view key) {
    // A linear search that stops at the first match, so a key entered twice would have its second
    // row ignored here, while the reset would still visit both.
    for (const auto& entry : kStoredKeys)
        if (entry.key == key) return entry;
    throw std::logic_error("not a key of stored progress: \"" + std::string(key) + "\"");
}

namespace {

// The gate in front of the typed loads and writes. It also turns the view into an owned string,
// which the load functions hold across their two store calls.
std::string checkedKey(std::string_view key, StoredType type) {
    // An unknown key already throws inside storedKey, so this message means the key exists but has
    // the other type: loadInt with "SaveRechargeBullet", a Float row, ends here.
    if (storedKey(key).type != type)
        throw std::logic_error("stored progress key \"" + std::string(key) + "\" used with the wrong type");
    return std::string(key);
}

}  // namespace

// The check runs even when nothing is stored yet, so a wrong key or type shows at the first call
// and not only once a player has a saved value.
std::int32_t loadInt(const Store& store, std::string_view key, std::int32_t fallback) {
    const std::string k = checkedKey(key, StoredType::Int);
    // Asking hasKey first keeps a stored zero apart from a missing key: with a fallback of 5, a
    // stored 0 gives 0 and a missing key gives 5.
    return store.hasKey(k) ? store.getInt(k) : fallback;
}

// Same steps as loadInt for Float rows; an Int key throws here instead of being converted.
float loadFloat(const Store& store, std::string_view key, float fallback) {
    const std::string k = checkedKey(key, StoredType::Float);
    return store.hasKey(k) ? store.getFloat(k) : fallback;
}

// The field must hold its scene value before the call, because that value serves as the fallback.
void loadIntIfStored(const Store& store, std::string_view key, std::int32_t& field) {
    // With 40 in the field, a stored 55 makes it 55, while a missing key writes the same 40 back.
    field = loadInt(store, key, field);
}

// The key is checked while the argument is built, so a bad key throws before setInt runs and
// leaves the store as it was.
void storeInt(Store& store, std::string_view key, std::int32_t value) {
    store.setInt(checkedKey(key, StoredType::Int), value);
}

// Float counterpart of storeInt. Both directions use the same table row, so a value written here
// can be read back by loadFloat but not by loadInt.
void storeFloat(Store& store, std::string_view key, float value) {
    store.setFloat(checkedKey(key, StoredType::Float), value);
}

// Only keys with a row can be wiped: a new key that should vanish with the player's progress needs
// an entry in kStoredKeys with its reset flag set.
void resetProgress(Store& store) {
    for (const auto& entry : kStoredKeys)
        if (entry.reset) store.deleteKey(std::string(entry.key));
}

// Works from the table alone and never reads the store, so the answer is the same whether or not
// the player has saved anything.
ResetEffect resetEffect() {
    ResetEffect effect;
    // The lists are searched instead of kept as sets because they must hold the table's order, and
    // they stay short.
    const auto has = [](const std::vector<std::string>& list, std::string_view w) {
        return std::find(list.begin(), list.end(), w) != list.end();
    };
    // This pass has to finish before the next one, which consults the complete lost list. Repeated
    // words are added once, at the place of their first row.
    for (const auto& entry : kStoredKeys)
        if (entry.reset && !has(effect.lost, entry.words)) effect.lost.emplace_back(entry.words);
    // A kept row is skipped when its words are already lost: the crystal count has reset off, but
    // "FirstStartGame" has put "crystals" in the lost list, so it is not named again under kept.
    for (const auto& entry : kStoredKeys)
        if (!entry.reset && !has(effect.lost, entry.words) && !has(effect.kept, entry.words))
            effect.kept.emplace_back(entry.words);
    return effect;
}

namespace {

// "Lost: a, b, c." broken between items. The first line carries what leads it.
std::string wrappedList(const std::string& lead, const std::vector<std::string>& items, std::size_t lineLength) {
    // Keeps the sentence whole for an empty list, as in "Lost: nothing".
    if (items.empty()) return lead + "nothing";
    std::string out = lead;
    // Tracks the length of the current line only, starting with the lead because the first item
    // shares its line.
    std::size_t line = lead.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The comma is joined to the item before measuring, so it counts towards the width and
        // cannot end up at the start of the next line. The last item gets none.
        const std::string item = items[i] + (i + 1 < items.size() ? "," : "");
        if (i > 0) {
            // The 1 is the space before the item. At width 32, "Lost: crystals," is 15 long and
            // "kills and levels," is 17, so 15 + 1 + 17 = 33 breaks the line; "the settings," then
            // fits behind it, as 17 + 1 + 13 = 31.
            if (line + 1 + item.size() > lineLength) {
                out += '\n';
                // The break stands in for the space, so the new line starts at zero and the item
                // itself is added below.
                line = 0;
            } else {
                out += ' ';
                ++line;
            }
        }
        // Added whole in either case, which is why an item longer than the width overruns its line
        // instead of being split.
        out += item;
        line += item.size();
    }
    return out;
}

// Edits the text in place and leaves it alone when nothing matches. `what` must not be empty,
// since an empty string is found at every position.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains `what` is not
    // replaced again without end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

// Builds the lists anew from the table on each call. A question without one of the placeholders
// simply comes back without that list.
std::string resetQuestion(const std::string& question, int lineLength) {
    const ResetEffect effect = resetEffect();
    // A negative length cast directly would become a huge width and never break. A width of 1 puts
    // each item after the first on a line of its own.
    const std::size_t width = lineLength > 0 ? static_cast<std::size_t>(lineLength) : 1;
    std::string text = question;
    replaceAll(text, "{lost}", wrappedList("Lost: ", effect.lost, width));
    // This runs over text that already holds the lost list, so no words in the table may contain
    // "{kept}".
    replaceAll(text, "{kept}", wrappedList("Kept: ", effect.kept, width));
    return text;
}

}  // namespace hg::game
