// The records of a player's runs: kills by kind counted as enemies die, the run's
// end stored at the game-over screen with its close call and records named there,
// and the title's glance and statistics screen reading them back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/economy/score_in_game.hpp"
#include "game/player/records.hpp"
#include "game/progress/damage_values.hpp"
#include "support/test_game.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

using Stored = std::map<std::string, StoredValue>;
StoredValue i32(std::int32_t v) { return {StoredType::Int, v, 0.0f}; }

// A test goes through play(), kill() and lose() to end a run, then toTitle() to read the figures
// back in a new game. `game` is replaced on the way, so no reference into the old one may be kept
// across play() or toTitle().
class RecordsTest : public ::testing::Test {
protected:
    // `stored` is what the player's store holds before launch. The ASSERT in this helper, as in
    // kill() and lose(), ends only the helper: the test itself runs on after a failure.
    void play(Stored stored = {}) {
        game = std::make_unique<test::TestGame>(std::move(stored));
        game->loadScene(0);
        game->frames(2);
        ASSERT_TRUE(game->engine().press(game->object("ButtonPlay")));
        game->frames(2);
    }
    // A zombie of `kind` walks into the gun's fire and dies of it.
    void kill(const char* kind) {
        // Kept as a handle, not a reference, because the zombie is gone once it dies; the lookup
        // then gives null, which is what ends the loop.
        const Handle z = game->instantiate(std::string("@") + kind, {1.5f, -2.5f, 0.0f}).handle();
        // The finger goes down at the zombie's own x, 1.5, and below it, so the shots meet it on
        // its way.
        game->engine().touchDown(game->engine().worldToScreen({1.5f, -4.9f, 0.0f}));
        // At most 1200 frames, so a zombie that cannot be killed fails the test instead of hanging
        // it. The finger is lifted before the ASSERT, so it is up again even when that fails.
        for (int f = 0; f < 1200 && game->scene().get(z); ++f) game->frames(1);
        game->engine().touchUp();
        ASSERT_EQ(game->scene().get(z), nullptr) << kind << " still stands";
    }
    void lose(int earned) {
        // The score has to be in place before the home falls, as the end of the run reads it for
        // the best score and the close call.
        ScoreInGame::scoreInWasted = earned;
        game->call("Home", "HomeAttack", "DeathHomeBeforeBossFour");
        game->run(2);
        ASSERT_TRUE(game->object("WastedScreen").activeInHierarchy());
    }
    std::string text(const char* name) { return game->object(name).ui->text.value_or(""); }
    // -1 stands for a missing key, which keeps "never written" apart from a stored 0.
    int stored(const std::string& key) { return game->store().hasKey(key) ? game->store().getInt(key) : -1; }
    // Acts as the next launch: the values are copied out first, because the assignment destroys
    // the old game. Only what reached the store comes along.
    void toTitle() {
        Stored kept;
        for (const std::string& key : game->store().keys()) kept[key] = *game->store().get(key);
        game = std::make_unique<test::TestGame>(kept);
        game->loadScene(0);
        game->frames(2);
    }

    std::unique_ptr<test::TestGame> game;
};

TEST_F(RecordsTest, KillsAreCountedByKindAndTheRunIsStoredWhenItEnds) {
    play();
    kill("FirstZombie");
    kill("FirstZombie");
    EXPECT_EQ(stored("StatKillsFirstZombie"), 2);
    EXPECT_EQ(stored("StatRuns"), -1) << "a run is counted when it ends";
    lose(30);
    EXPECT_EQ(stored("StatRuns"), 1);
    EXPECT_EQ(stored("RecordRunKillsFirstZombie"), 2);
    EXPECT_GT(stored("StatSecondsPlayed"), 0);
    // With a single run played, the longest run and the total time are the same figure.
    EXPECT_EQ(stored("StatBestRunSeconds"), stored("StatSecondsPlayed"));
    EXPECT_EQ(text("WastedRecords"), "") << "a first run sets no record worth a line";

    toTitle();
    ASSERT_TRUE(game->object("TitleGlance").activeInHierarchy());
    EXPECT_EQ(text("TitleGlance"), "BEST 30   BOSSES 0   KILLS 2");
}

TEST_F(RecordsTest, ANewRecordOfAKindIsNamedOnTheGameOverScreen) {
    // The run's two zombies beat the stored run record of 1, and the lifetime count goes from 5 to
    // 7. BossFirst has no stored record, yet its single kill is named as one too.
    play({{"RecordRunKillsFirstZombie", i32(1)}, {"StatKillsFirstZombie", i32(5)}});
    kill("FirstZombie");
    kill("FirstZombie");
    // A boss takes long under the gun's own damage: this gun kills it in a burst.
    DamageBullet::damageBullet = 100000;
    kill("BossFirst");
    lose(10);
    EXPECT_EQ(text("WastedRecords"), "Run record: 2 zombies, 1 first bosses");
    EXPECT_EQ(stored("StatKillsFirstZombie"), 7);
    EXPECT_EQ(stored("StatKillsBossFirst"), 1);
    toTitle();
    // The kills are the lifetime total over both kinds: 7 zombies and 1 boss.
    EXPECT_EQ(text("TitleGlance"), "BEST 10   BOSSES 1   KILLS 8");
}

// A best score stored before the run, the score the run earns, and the line expected on the
// game-over screen, where "" means no line.
struct CloseCall {
    int best;
    int earned;
    const char* shown;
};

class CloseCalls : public RecordsTest, public ::testing::WithParamInterface<CloseCall> {};

TEST_P(CloseCalls, ARunJustUnderTheBestIsNamedAsOne) {
    play({{"SaveHighScoreInWasted", i32(GetParam().best)}});
    lose(GetParam().earned);
    EXPECT_EQ(text("WastedRecords"), GetParam().shown);
}

// The limit of 15 % is inclusive: against a best of 1000, 850 is exactly 150 short and is named,
// while 849 is 151 short and is not.
INSTANTIATE_TEST_SUITE_P(Cases, CloseCalls,
                         ::testing::Values(CloseCall{2405, 2390, "So close: 15 short of your best!"},
                                           CloseCall{1000, 850, "So close: 150 short of your best!"},
                                           CloseCall{1000, 849, ""},      // more than 15 % short
                                           CloseCall{1000, 1000, ""},     // equal is not short
                                           CloseCall{1000, 1200, ""},     // a new best has its seal
                                           CloseCall{0, 0, ""}));         // no best yet

TEST_F(RecordsTest, TheStatisticsScreenTellsTheLifetimeFigures) {
    play();
    ScoreInGame::scoreInGame = 10000;
    ASSERT_TRUE(game->engine().press(game->object("ButtonBuyBarrier")));
    EXPECT_EQ(stored("StatWeaponBarrier"), 1);
    lose(500);
    ASSERT_TRUE(game->engine().press(game->object("ButtonGoToUp")));
    game->frames(2);
    // The shop spends scoreInUp, a separate amount from the scoreInGame that paid for the barrier,
    // so each is filled just before its purchase.
    ScoreInGame::scoreInUp = 100000;
    ASSERT_TRUE(game->engine().press(game->object("ButtonScoreDamageBullet")));
    EXPECT_EQ(stored("StatUpgrades"), 1);

    toTitle();
    EXPECT_FALSE(game->object("GameManagerTitleRecords").scene().find("StatisticsScreen"));
    ASSERT_TRUE(game->engine().press(game->object("ButtonStatistics")));
    ASSERT_TRUE(game->object("StatisticsScreen").activeInHierarchy());
    const std::string t = text("StatisticsText");
    // The line break is part of the match, so "Runs: 1" cannot pass on a longer number such as 12.
    // The barrier appears here under the name Wall.
    for (const char* line : {"Runs: 1\n", "Best score: 500\n", "Upgrades bought: 1\n", "Favourite weapon: Wall (1)\n",
                             "Kills: 0\n", "Bosses beaten: 0\n", "Bomb boss: 0 (best run 0)"})
        EXPECT_NE(t.find(line), std::string::npos) << line << " not in\n" << t;
    ASSERT_TRUE(game->engine().press(game->object("ButtonCloseStatistics")));
    EXPECT_EQ(game->scene().find("StatisticsScreen"), nullptr);
}

// Covers both sides of the first comma, 999 and 1,000, then a number with two commas. The minus
// sign does not count as a digit.
TEST(GroupedNumber, PutsThousandsApart) {
    EXPECT_EQ(groupedNumber(0), "0");
    EXPECT_EQ(groupedNumber(999), "999");
    EXPECT_EQ(groupedNumber(1000), "1,000");
    EXPECT_EQ(groupedNumber(1234567), "1,234,567");
    EXPECT_EQ(groupedNumber(-45000), "-45,000");
}

}  // namespace
}  // namespace hg::game
