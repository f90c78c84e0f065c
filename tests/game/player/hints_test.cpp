// The hints of a new player's first runs, on the game's own scenes: each shown once,
// in the order its moment first comes, never under a panel that takes touches or
// over a button, standing in game time, and none at all once turned off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/economy/score_in_game.hpp"
#include "game/economy/text_cristal.hpp"
#include "game/player/hints.hpp"
#include "support/test_game.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

bool overlaps(const Engine& e, const GameObject& a, const GameObject& b) {
    float ax, ay, aw, ah, bx, by, bw, bh;
    e.uiRect(a, ax, ay, aw, ah);
    e.uiRect(b, bx, by, bw, bh);
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

class HintsTest : public ::testing::Test {
protected:
    void start(std::map<std::string, StoredValue> stored = {}) {
        game = std::make_unique<test::TestGame>(std::move(stored));
        game->loadScene(0);
        game->frames(2);
        ASSERT_TRUE(engine().press(game->object("ButtonPlay")));
        game->frames(3);
        ASSERT_EQ(engine().sceneIndex(), 1);
        ASSERT_GT(engine().timeScale(), 0.0f) << "PLAY starts the run at once";
    }
    Engine& engine() { return game->engine(); }
    Scene& scene() { return engine().scene(); }
    Hints& hints() { return game->behaviour<Hints>("GameManagerHints"); }
    std::string need(int row) {
        return row < 0 ? "none" : hintNeedName(hints().Rows[static_cast<std::size_t>(row)].need);
    }
    const GameObject* card() {
        const int row = hints().showing();
        if (row < 0) return nullptr;
        const GameObject* c = scene().get(hints().Rows[static_cast<std::size_t>(row)].card);
        return c && c->activeInHierarchy() ? c : nullptr;
    }

    // Frames, noting each hint as it comes up, and checking on every frame that a
    // card on screen is under no panel and over no other button a finger can reach.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->frames(1);
            const int row = hints().showing();
            if (row != last_ && row >= 0) shown.push_back(need(row));
            last_ = row;
            if (const GameObject* c = card()) {
                EXPECT_FALSE(hints().covered(*c)) << need(row) << " shown under a panel";
                for (Handle h : scene().uiObjects()) {
                    const GameObject* o = scene().get(h);
                    if (o && o != c && o->ui && o->ui->button && o->activeInHierarchy() && !o->removing() &&
                        !hints().covered(*o)) {
                        EXPECT_FALSE(overlaps(engine(), *c, *o)) << need(row) << " covers " << o->name();
                    }
                }
            }
        }
    }
    void run(double seconds) { frames(static_cast<int>(seconds * 60.0)); }
    void dismiss() {
        const GameObject* c = card();
        ASSERT_NE(c, nullptr);
        const int row = hints().showing();
        ASSERT_TRUE(engine().press(const_cast<GameObject&>(*c)));
        frames(1);
        EXPECT_NE(hints().showing(), row);
    }

    std::unique_ptr<test::TestGame> game;
    std::vector<std::string> shown;
    int last_ = -1;
};

TEST_F(HintsTest, EachComesOnceInTheOrderItsMomentFirstCame) {
    start();
    frames(1);
    ASSERT_EQ(shown, std::vector<std::string>{"firstRun"});
    EXPECT_EQ(*card()->ui->text, "Hold a finger to fire.\nSlide it to aim.");
    // Doing what it says puts it away: a finger held on the field for two seconds.
    engine().touchDown({360, 960});
    run(2.2);
    EXPECT_EQ(hints().showing(), -1);
    engine().touchUp();

    // Two moments on one frame: the table's order decides, and the second waits.
    ScoreInGame::scoreInGame = 100000;
    const Handle boss = game->instantiate("@BossFirst", {0.0f, 5.0f, 0.0f}).handle();
    frames(2);
    ASSERT_EQ(shown, (std::vector<std::string>{"firstRun", "weapon"}));
    dismiss();
    frames(2);
    EXPECT_EQ(shown.back(), "boss");
    // Left alone, a card goes when its time is up.
    run(hints().Rows[4].seconds + 0.2);
    EXPECT_EQ(hints().showing(), -1);
    scene().get(boss)->remove();
    // The towers charge ten seconds into the run, the first gift flies at twenty.
    run(1.5);
    EXPECT_EQ(shown.back(), "towerCharged");
    dismiss();
    run(10);
    EXPECT_EQ(shown.back(), "gift");
    dismiss();
    TextCristal::countCristal += 1;
    frames(2);
    EXPECT_EQ(shown.back(), "crystal");

    // The first lost run, with the crystal's card still up: the game-over screen
    // covers that one, and its own card shows in its gap above UPGRADES.
    game->call("Home", "HomeAttack", "DeathHomeBeforeBossFour");
    run(2);
    ASSERT_EQ(shown.back(), "lostRun");
    EXPECT_EQ(card()->name(), "HintCardWasted");
    // The shop covers the game-over screen: the card waits under it, its time held,
    // and is back when the shop closes.
    ASSERT_TRUE(engine().press(game->object("ButtonGoToUp")));
    run(20);
    EXPECT_EQ(card(), nullptr);
    ASSERT_TRUE(engine().press(game->object("ButtonCloseStoreUp")));
    frames(2);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->name(), "HintCardWasted");

    EXPECT_EQ(shown, (std::vector<std::string>{"firstRun", "weapon", "boss", "towerCharged", "gift", "crystal", "lostRun",
                                               "lostRun"}));
    // Every row of the table has been shown, and each is marked in the store.
    EXPECT_EQ(game->store().getInt("HintsSeen"), (1 << (static_cast<int>(HintNeed::Crystal) + 1)) - 1);

    // The next launch, on the same store: the moments come again, the hints do not.
    std::map<std::string, StoredValue> kept;
    for (const std::string& key : game->store().keys()) kept[key] = *game->store().get(key);
    shown.clear();
    last_ = -1;
    start(kept);
    ScoreInGame::scoreInGame = 100000;
    game->instantiate("@BossFirst", {0.0f, 5.0f, 0.0f});
    run(15);
    EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(HintsTest, APauseHoldsTheCardHiddenWithItsTimeStandingStill) {
    start();
    frames(1);
    ASSERT_NE(card(), nullptr);
    run(1);
    ASSERT_TRUE(engine().press(game->object("ButtonPause")));
    frames(1);
    EXPECT_EQ(card(), nullptr) << "under the pause screen";
    // However long the pause, the card has its time left after it.
    run(60);
    ASSERT_TRUE(engine().press(game->object("ButtonResume")));
    frames(2);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(need(hints().showing()), "firstRun");
    run(hints().Rows[0].seconds - 1.5);
    EXPECT_EQ(need(hints().showing()), "firstRun");
    run(1);
    EXPECT_NE(need(hints().showing()), "firstRun");
}

TEST_F(HintsTest, TurnedOffNoneShowsAndNoneIsMarked) {
    start({{"SettingHints", StoredValue{StoredType::Int, 0}}});
    ScoreInGame::scoreInGame = 100000;
    game->instantiate("@BossFirst", {0.0f, 5.0f, 0.0f});
    run(15);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(game->store().hasKey("HintsSeen"));
}

TEST(HintRows, AMomentNotKnownIsNamedWithTheNearestOne) {
    test::TestGame game;
    try {
        game.loadText(R"({"objects": [
            {"name": "Card", "ui": {"button": true}},
            {"name": "H", "behaviours": {"Hints": {"Rows": [{"need": "firstRun", "card": "Card"},
                                                             {"need": "firstrun", "card": "Card"}]}}}]})");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("Rows"), std::string::npos) << m;
        EXPECT_NE(m.find("[1]"), std::string::npos) << m;
        EXPECT_NE(m.find("\"firstrun\""), std::string::npos) << m;
        EXPECT_NE(m.find("did you mean \"firstRun\""), std::string::npos) << m;
    }
}

}  // namespace
}  // namespace hg::game
