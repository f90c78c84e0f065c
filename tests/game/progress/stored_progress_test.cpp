/*
 * Checks how the game's progress is kept in the store: which keys a reset deletes, what its
 * question promises the player, how keys are spelled and typed, and how readers load their values.
 * Most tests seed a store, often with every key in kStoredKeys, start a game on it and then
 * compare the store, its trace or the loaded values with what was seeded. The readers load into
 * static members that outlive a single game, so a test sets up its own store and scene before it
 * looks at them. The table kStoredKeys drives many of the checks, so a key added there is tested
 * for its words, its reset flag and its type.
 */
#include "game/progress/stored_progress.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_game.hpp"
#include "game/economy/score_in_game.hpp"
#include "game/progress/damage_values.hpp"
#include "game/flow/progres_game.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

using Stored = std::map<std::string, StoredValue>;

// The two helpers fill only the number that belongs to the type and leave the other at zero.
StoredValue i32(std::int32_t v) { return {StoredType::Int, v, 0.0f}; }
StoredValue f32(float v) { return {StoredType::Float, 0, v}; }

// The Latin look-alike of the crystal key: plain ASCII C's.
const std::string kLatinCristal = "SaveCountCristal";

// What the reset must delete, one call each, in this order.
const std::vector<std::string> kResetOrder = {
    "FirstStartGame", "SaveCountKillsWholGame", "bollSound",
    "SaveTimeSpawnFirstZombie", "SaveHealthFirstZombie", "SaveTimeSpawnFastSecondZombie",
    "SaveHealthFastSecondZombie", "SaveTimeSpawnBossFirst", "SaveHealthBossFirst",
    "SaveTimeSpawnArmoredThirdZombie", "SaveHealthArmoredThirdZombie", "SaveTimeSpawnBossSecond",
    "SaveHealthBossSecond", "SaveTimeSpawnShotFourthZombie", "SaveHealthShotFourthZombie",
    "SaveTimeSpawnBossThird", "SaveHealthBossThird", "SaveTimeSpawnBombFivsZombie", "SaveHealthBombFivsZombie",
    "SaveTimeSpawnBombBossFourth", "SaveHealthBombBossFourth",
    "SaveHighScoreInWasted", "SaveScoreInUp",
    "SaveHealthHomeUp", "SaveCostScoreUpHealthHome", "SaveCostCristalUpHealthHome",
    "SaveDamageBullet", "SaveCostScoreUpDamageBullet", "SaveRechargeBullet", "SaveCostScoreUpRechargeBullet",
    "SaveCostCristalScoreUpDamageBullet", "SaveCostCristalScoreUpRechargeBullet",
    "SaveCountMissile", "SaveCostScoreUpCountMissile", "SaveDamageMissile", "SaveCostScoreUpDamageMissile",
    "SaveCostCristalUpDamageMissile", "SaveCostCristalUpCountMissile",
    "SaveHealthBarrier", "SaveCostScoreUpHealthBarrier", "SaveDamageBarrier", "SaveCostScoreUpDamageBarrier",
    "SaveCostCristalUpHealthBarrier", "SaveCostCristalUpDamageBarrier",
    "SaveCountPoison", "SaveCostScoreUpCountPoison", "SaveDamagePoison", "SaveCostScoreUpDamagePoison",
    "SaveTimeLifePoison", "SaveCostScoreUpTimeLifePoison", "SaveCostCristalUpDamagePoison",
    "SaveCostCristalUpCountPoison", "SaveCostCristalUpTimeLifePoison",
    "SaveDamageCliner", "SaveCostScoreUpDamageCliner", "SaveCostCristalUpDamageCliner",
    "SaveDamageTower", "SaveCostScoreUpDamageTower", "SaveRechargeTower", "SaveCostScoreUpRechargeTower",
    "SaveCostCristalUpDamageTower", "SaveCostCristalUpRechargeTower",
    // The game's own memory of the player, beside the rules: hints shown, settings.
    "HintsSeen", "SettingHints", "SettingMusic", "SettingEffects", "SettingShake", "SettingLeftHanded",
    "SettingTextSize", "DailyRewardDay", "DailyStreak", "StatRuns", "StatSecondsPlayed", "StatBestRunSeconds", "StatUpgrades",
    "StatKillsFirstZombie",
    "StatKillsFastSecondZombie",
    "StatKillsArmoredThirdZombie",
    "StatKillsShotFourthZombie",
    "StatKillsBombFivsZombie",
    "StatKillsBossFirst",
    "StatKillsBossSecond",
    "StatKillsBossThird",
    "StatKillsBombBossFourth",
    "RecordRunKillsFirstZombie",
    "RecordRunKillsFastSecondZombie",
    "RecordRunKillsArmoredThirdZombie",
    "RecordRunKillsShotFourthZombie",
    "RecordRunKillsBombFivsZombie",
    "RecordRunKillsBossFirst",
    "RecordRunKillsBossSecond",
    "RecordRunKillsBossThird",
    "RecordRunKillsBombBossFourth",
    "StatWeaponBarrier",
    "StatWeaponMissile",
    "StatWeaponPoison",
    "StatWeaponCliner",
    "StatWeaponLastChance",
};

// A store holding every key of the game, plus a stranger the game never wrote.
Stored everyKey() {
    Stored s;
    // Each key gets the type the table gives it. The value 7 is neither a default nor a stored
    // value in kReaders, so a reader that took the wrong key would show it.
    for (const auto& k : kStoredKeys) s[std::string(k.key)] = k.type == StoredType::Int ? i32(7) : f32(7.0f);
    s[kLatinCristal] = i32(99);
    return s;
}

// The button's click is wired to ResetGame on the same object, so one press erases at once, with
// no question in between.
const char* kResetScene = R"({
  "objects": [
    {"name": "ResetButton", "ui": {"button": true,
      "onClick": [{"object": "ResetButton", "class": "ResetGame", "handler": "ActivatiResetButton"}]},
     "behaviours": {"ResetGame": {}}},
    {"name": "GameManagerProgresGame", "behaviours": {"ProgresGame": {"defoltCountKillsGame": 0}}}
  ]
})";

TEST(Reset, DeletesTheListedKeysInOrderAndNothingElse) {
    test::TestGame game(everyKey());
    game.loadText(kResetScene);
    game.frames(1);
    ASSERT_TRUE(game.engine().press(game.object("ResetButton")));

    std::vector<std::string> deleted;
    for (const Json& line : game.trace({"store"})) {
        // Everything in the store trace has to be a delete, so neither loading the scene nor the
        // reset itself may write a value. Comparing the list afterwards also catches a key deleted
        // twice or out of turn.
        EXPECT_EQ(line["op"], "delete") << line.dump();
        deleted.push_back(line["key"].get<std::string>());
    }
    EXPECT_EQ(deleted, kResetOrder);
    // The comparison depends on order, and the names stand in byte order: the Latin C is 0x43
    // while the Cyrillic letter begins with 0xD0, so the look-alike comes before the real crystal
    // key.
    EXPECT_EQ(game.store().keys(), (std::vector<std::string>{"ADSCountLose", "PurchaseGranted", kLatinCristal, std::string(kCristalKey)}));
    EXPECT_EQ(game.store().getInt(std::string(kCristalKey)), 7);
    EXPECT_EQ(game.store().getInt("ADSCountLose"), 7);
}

// The game scene up to its pause screen, with the reset question open.
void openResetQuestion(test::TestGame& game) {
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
    // function that returns void.
    game.loadScene(1);
    game.frames(2);
    // It sits on the pause screen, out of reach during a run.
    EXPECT_EQ(game.scene().find("ResetButton"), nullptr);
    // The presses follow the player's path: start a run, pause it, ask for the reset. When the
    // helper ends the question is open and nothing has been deleted yet.
    ASSERT_TRUE(game.engine().press(game.object("ButtonStartGame")));
    game.frames(1);
    ASSERT_TRUE(game.engine().press(game.object("ButtonPause")));
    game.frames(1);
    ASSERT_TRUE(game.engine().press(game.object("ResetButton")));
    ASSERT_NE(game.scene().find("ConfirmResetScreen"), nullptr);
}

TEST(Reset, TheGameScenesButtonAsksFirstAndKeepingDeletesNothing) {
    test::TestGame game(everyKey());
    openResetQuestion(game);
    ASSERT_TRUE(game.engine().press(game.object("ButtonKeepProgress")));
    // Declining closes only the question; the pause screen beneath it is still there to go on
    // from.
    EXPECT_EQ(game.scene().find("ConfirmResetScreen"), nullptr);
    EXPECT_NE(game.scene().find("PauseScreen"), nullptr);
    for (const auto& k : kStoredKeys) EXPECT_TRUE(game.store().hasKey(std::string(k.key))) << k.key;
}

TEST(Reset, TheGameScenesButtonKeepsOnlyTheCrystalsAndTheAdCounter) {
    test::TestGame game(everyKey());
    openResetQuestion(game);
    ASSERT_TRUE(game.engine().press(game.object("ButtonEraseProgress")));
    // The equality works both ways: a key flagged for reset must be gone, and a key without the
    // flag must still be there.
    for (const auto& k : kStoredKeys) EXPECT_EQ(game.store().hasKey(std::string(k.key)), !k.reset) << k.key;
}

TEST(Reset, StartsTheGameAfreshSoTheNextKillWritesNothingOld) {
    // The old values are large enough to show if they leak. A kill count left in memory would give
    // 41 instead of 1, and an old score would give 501.
    test::TestGame game({{"SaveCountKillsWholGame", f32(40.0f)}, {"SaveScoreInUp", i32(500)},
                         {"SaveHighScoreInWasted", i32(900)}});
    openResetQuestion(game);
    ASSERT_TRUE(game.engine().press(game.object("ButtonEraseProgress")));
    // Erasing leads back to the title scene, so the new run has to be started with PLAY, like a
    // first one.
    EXPECT_EQ(game.engine().sceneIndex(), 0);
    game.frames(1);
    ASSERT_TRUE(game.engine().press(game.object("ButtonPlay")));
    game.frames(2);
    ASSERT_GT(game.engine().timeScale(), 0.0f) << "PLAY starts the fresh game's first run";

    // The zombie is kept as a handle because it is expected to be destroyed; looking the handle up
    // then gives null, which ends the wait below.
    const Handle z = game.instantiate("@FirstZombie", {1.5f, -3.0f, 0.0f}).handle();
    game.engine().touchDown(game.engine().worldToScreen({1.5f, -4.9f, 0.0f}));
    // The finger is never lifted, so the shooting goes on while the frames run. The limit of 600
    // frames keeps a zombie that never dies from hanging the test, and the assertion after the
    // loop reports it.
    for (int f = 0; f < 600 && game.scene().get(z); ++f) game.frames(1);
    ASSERT_EQ(game.scene().get(z), nullptr);
    EXPECT_EQ(game.store().getFloat("SaveCountKillsWholGame"), 1.0f);
    EXPECT_EQ(game.store().getInt("SaveScoreInUp"), 1) << "one basic kill's banked share, nothing of the old 500";
    EXPECT_FALSE(game.store().hasKey("SaveHighScoreInWasted"));
}

// ---- The reset's question says what the reset does ----

TEST(ResetQuestion, EveryKeySaysInThePlayersWordsWhatItHolds) {
    // The words tie a key to an item in the question's lists, so a new key without them fails here
    // by name.
    for (const auto& k : kStoredKeys) EXPECT_FALSE(k.words.empty()) << k.key << " needs words for the reset's question";
}

// A player who answers ERASE and plays again finds lost what the question called
// lost, and kept what it called kept: every key deleted, or holding another value
// once the game has started again, belongs to a thing the question calls lost.
TEST(ResetQuestion, NamesLostWhatThePlayerFindsGoneAndKeptWhatStays) {
    // This copy stays as the store was before the reset, and the old values are read from it in
    // the comparison at the end.
    Stored before = everyKey();
    before[std::string(kCristalKey)] = i32(50);
    test::TestGame game(before);
    openResetQuestion(game);
    std::string text = game.object("ConfirmResetText").ui->text.value_or("");
    // Line breaks count as spaces here, so where the question happens to wrap does not decide
    // whether a phrase is found.
    std::replace(text.begin(), text.end(), '\n', ' ');
    const std::size_t lostAt = text.find("Lost: ");
    const std::size_t keptAt = text.find("Kept: ");
    ASSERT_NE(lostAt, std::string::npos) << text;
    ASSERT_NE(keptAt, std::string::npos) << text;
    // The cut below relies on this order. With the lists the other way round, the unsigned
    // difference would wrap to a huge length.
    ASSERT_LT(lostAt, keptAt);
    const std::string lost = text.substr(lostAt, keptAt - lostAt);
    const std::string kept = text.substr(keptAt);

    ASSERT_TRUE(game.engine().press(game.object("ButtonEraseProgress")));
    // The game is started again before the store is judged, because keys written during the
    // restart count towards what the player finds.
    game.frames(1);
    ASSERT_TRUE(game.engine().press(game.object("ButtonPlay")));
    game.frames(2);
    std::map<std::string, bool> deleted;
    // The trace remembers deletes that the store no longer shows: a key erased and then written
    // back with its old 7 would look untouched without it.
    for (const Json& j : game.trace({"store"}))
        if (j["op"] == "delete") deleted[j["key"].get<std::string>()] = true;

    for (const auto& k : kStoredKeys) {
        const std::string key(k.key);
        const std::string words(k.words);
        const StoredValue& was = before.at(key);
        // A key is gone if it was deleted, is missing, or holds another value. Crystals that are
        // still 50 count as kept. The value is read only when the key exists, and with the type
        // from the table, since the getters differ by type.
        const bool gone = deleted[key] || !game.store().hasKey(key) ||
                          (k.type == StoredType::Int ? game.store().getInt(key) != was.i
                                                     : game.store().getFloat(key) != was.f);
        SCOPED_TRACE(key + " (" + words + ")");
        // The words must stand in the right list and be absent from the other. Keys that share the
        // same words must therefore share the same fate, or one of them fails here.
        EXPECT_NE((gone ? lost : kept).find(words), std::string::npos) << text;
        EXPECT_EQ((gone ? kept : lost).find(words), std::string::npos) << text;
    }
}

TEST(ResetQuestion, BreaksItsLinesBetweenItemsNeverInsideOne) {
    const ResetEffect effect = resetEffect();
    // The widths run from narrower than many a phrase to wide enough for long lines, so both
    // forced and comfortable wrapping are tried.
    for (int width : {12, 24, 30, 200}) {
        SCOPED_TRACE("lines of " + std::to_string(width));
        const std::string text = resetQuestion("{lost}\n{kept}", width);
        std::vector<std::string> lines;
        // Splits the text at its newlines. The last piece has no newline after it: find gives
        // npos, substr stops at the end of the text, and the piece is stored before the loop ends.
        // "a\nb" gives "a" and then "b".
        for (std::size_t from = 0;;) {
            const std::size_t to = text.find('\n', from);
            lines.push_back(text.substr(from, to - from));
            if (to == std::string::npos) break;
            from = to + 1;
        }
        // A line longer than asked holds one item alone (with what leads the list).
        for (const std::string& line : lines) {
            // The size is cast because it is unsigned and the width is an int. A comma followed by
            // a space separates items, so finding one in an overlong line means there was a place
            // to break it.
            if (static_cast<int>(line.size()) > width) {
                EXPECT_EQ(line.find(", "), std::string::npos) << line;
            }
        }
        // The items come from resetEffect unwrapped, so each must be found whole within a single
        // line at every width.
        for (const auto& list : {effect.lost, effect.kept})
            for (const std::string& item : list)
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.find(item) != std::string::npos; }))
                    << item << " is broken across lines:\n" << text;
    }
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the label.
    EXPECT_EQ(resetQuestion("{lost}", 200).rfind("Lost: ", 0), 0u);
}

TEST(CristalKey, IsSpelledWithCyrillicEsAndKeptApartFromItsLatinLookAlike) {
    // The bytes D0 A1 are the UTF-8 form of the Cyrillic capital Es. Each escape ends where it
    // should because the next letters, o and r, are not hex digits.
    EXPECT_EQ(kCristalKey, "Save\xD0\xA1ount\xD0\xA1ristal");
    EXPECT_NE(kCristalKey, kLatinCristal);

    // With only the look-alike stored, the crystal key must count as missing and give the default
    // -1, not 99.
    MemoryStore latinOnly({{kLatinCristal, i32(99)}});
    EXPECT_EQ(loadInt(latinOnly, kCristalKey, -1), -1);

    MemoryStore both({{kLatinCristal, i32(99)}, {std::string(kCristalKey), i32(12)}});
    EXPECT_EQ(loadInt(both, kCristalKey, -1), 12);

    // The game never reads or writes the look-alike.
    EXPECT_THROW(storedKey(kLatinCristal), std::logic_error);
    EXPECT_THROW(storeInt(both, kLatinCristal, 1), std::logic_error);
}

TEST(StoredKeys, AreReadAndWrittenWithTheirOneType) {
    MemoryStore store({{"SaveCountKillsWholGame", f32(3.0f)}});
    // The first call names a key the store holds, the second one it does not. Both throw, so the
    // type is checked against the key's declaration and not against what happens to be stored.
    EXPECT_THROW(loadInt(store, "SaveCountKillsWholGame", 0), std::logic_error);
    EXPECT_THROW(storeFloat(store, "SaveScoreInUp", 1.0f), std::logic_error);
    // The refused calls have left the stored count as it was.
    EXPECT_EQ(loadFloat(store, "SaveCountKillsWholGame", 0.0f), 3.0f);
}

// ---- Load pattern of every reader built here: the stored value, or the default ----

struct ReaderCase {
    const char* name;
    const char* behaviours;       // the reader's behaviour entry in the scene
    const char* key;              // its key; empty: it reads none
    float defaultValue;           // what it takes from an empty store
    StoredValue stored;           // what a filled store holds under the key
    float storedValue;            // what it takes from the filled store
    // Being a function, it reads the static when the test asks and not when the table is built;
    // returning float lets whole and fractional values share one comparison.
    std::function<float()> live;  // the value it loads into
};

// Where a reader has a key, its stored value differs from its default, so the two tests cannot
// pass by mixing them up. DamageLastChance has no key and must give 50 both times. The stored -2
// shows that a negative number is taken as it is.
const ReaderCase kReaders[] = {
    {"DamageBullet", R"("DamageBullet": {"defoltDamageBullet": 3})", "SaveDamageBullet", 3, i32(9), 9,
     [] { return float(DamageBullet::damageBullet); }},
    {"DamageCliner", R"("DamageCliner": {"defoltDamageCliner": 4})", "SaveDamageCliner", 4, i32(11), 11,
     [] { return float(DamageCliner::damsgeCliner); }},
    {"DamageTower", R"("DamageTower": {"defoltDamageTower": 5})", "SaveDamageTower", 5, i32(12), 12,
     [] { return float(DamageTower::damsgeTower); }},
    {"DamageMissile", R"("DamageMissile": {"defoltDamageMissile": 6})", "SaveDamageMissile", 6, i32(-2), -2,
     [] { return float(DamageMissile::damsgeMissile); }},
    {"DamagePoison", R"("DamagePoison": {"defoltDamagePoison": 1})", "SaveDamagePoison", 1, i32(2), 2,
     [] { return float(DamagePoison::damsgePoison); }},
    // A stored 0 is a value, not a missing key.
    {"DamageBarrier", R"("DamageBarrier": {"defoltDamageBarrier": 2})", "SaveDamageBarrier", 2, i32(0), 0,
     [] { return float(DamageBarrier::damsgeBarrier); }},
    {"DamageLastChance", R"("DamageLastChance": {"defoltDamageLastChance": 50})", "", 50, i32(0), 50,
     [] { return float(DamageLastChance::damageLastChance); }},
    {"ProgresGame", R"("ProgresGame": {"defoltCountKillsGame": 8})", "SaveCountKillsWholGame", 8, f32(123.0f), 123,
     [] { return ProgresGame::countKillsWholGame; }},
    {"ScoreInUp", R"("ScoreInUp": {})", "SaveScoreInUp", 0, i32(345), 345,
     [] { return float(ScoreInGame::scoreInUp); }},
};

class LoadPattern : public ::testing::TestWithParam<ReaderCase> {};

std::string readerScene(const ReaderCase& c) {
    // The reader's entry is dropped into the open behaviours object, and the tail closes that
    // object, the scene object, the list and the root, in that order.
    return std::string(R"({"objects": [{"name": "Reader", "behaviours": {)") + c.behaviours + "}}]}";
}

// Every other key of the game is filled too: a reader must take its own key only.
Stored filledFor(const ReaderCase& c) {
    Stored s = everyKey();
    // An empty key means there is nothing to overwrite. For DamageBullet the store then holds 9
    // under SaveDamageBullet and 7 under the other keys of its type.
    if (*c.key) s[c.key] = c.stored;
    return s;
}

TEST_P(LoadPattern, EmptyStoreGivesTheDefaultAndWritesNothing) {
    const ReaderCase& c = GetParam();
    test::TestGame game;
    game.loadText(readerScene(c));
    game.frames(2);
    EXPECT_EQ(c.live(), c.defaultValue);
    // Falling back to the default must not save it: a missing key stays missing after two frames.
    EXPECT_TRUE(game.store().keys().empty());
}

TEST_P(LoadPattern, FilledStoreGivesTheStoredValueAndWritesNothing) {
    const ReaderCase& c = GetParam();
    const Stored before = filledFor(c);
    test::TestGame game(before);
    game.loadText(readerScene(c));
    game.frames(2);
    EXPECT_EQ(c.live(), c.storedValue);
    for (const auto& [key, value] : before) {
        const auto now = game.store().get(key);
        ASSERT_TRUE(now) << key;
        // Both numbers are compared, whatever the type, so an old entry that was rewritten in any
        // way is noticed. The check above must stop the test first, as an absent entry cannot be
        // read.
        EXPECT_EQ(now->i, value.i) << key;
        EXPECT_EQ(now->f, value.f) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, LoadPattern, ::testing::ValuesIn(kReaders),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LoadPattern, KillCountIsLoadedBeforeAnyFirstFrame) {
    test::TestGame game({{"SaveCountKillsWholGame", f32(77.0f)}});
    // The count is static and may still hold a value from an earlier test, so it is set to -1
    // first. No frame runs after the load, so the 77 can only come from loading the scene itself.
    ProgresGame::countKillsWholGame = -1.0f;
    game.loadText(R"({"objects": [{"name": "P", "behaviours": {"ProgresGame": {}}}]})");
    EXPECT_EQ(ProgresGame::countKillsWholGame, 77.0f);
}

}  // namespace
}  // namespace hg::game
