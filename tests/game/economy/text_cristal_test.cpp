/*
 * Drives the crystal counter through a small scene held as JSON text: what it loads at its start,
 * what its handlers grant, what spending takes, and how a dropped crystal flies to it. The tests
 * in that scene seed a store, open the game and run one frame, because the balance is loaded by
 * then. The balance is a static of the counter class, so the checks compare it with the stored
 * integer and, in most groups, with the two text fields, which must agree. The last test leaves
 * the small scene and walks through the real game scene, where erasing progress must lead to a new
 * grant.
 */
#include "game/economy/text_cristal.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/progress/stored_progress.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

// A std::string copy of the key, so that it can be joined with "=5" and used in a map. It is not
// the same text as "SaveCountCristal" in Latin letters, which a test below relies on.
const std::string kCristal(kCristalKey);
const std::string kFirstStart = "FirstStartGame";

StoredValue i32(int v) { return {StoredType::Int, static_cast<std::int32_t>(v), 0.0f}; }

// The counter grants 5 at a first start and 1, 2 and 3 through its handlers; its
// text stands at y 5, and crystals rest 0.5 s, then close 4/s of their way.
const char* kCristalScene = R"({
  "objects": [
    {"name": "GameManagerCristal", "behaviours": {"TextCristal": {"text": "CounterField", "text2": "CounterPanel",
      "defoltCountCristal": 5, "addSaleCristal": 1, "addShowCristal": 2, "addSellCristalChastEvent": 3}}},
    {"name": "CounterField", "ui": {"text": ""}},
    {"name": "CounterPanel", "ui": {"text": ""}},
    {"name": "TextCristal", "position": [0, 5]}
  ],
  "templates": [
    {"name": "Cristal", "tag": "Cristal", "behaviours": {"Cristal": {"timeWaitForMove": 0.5, "speedMoveCristal": 4}}}
  ]
})";

class CristalTest : public ::testing::Test {
protected:
    // The order matters: the store is filled before the scene loads, and one frame runs before the
    // checks so that the counter has read its balance and written its texts.
    void open(std::map<std::string, StoredValue> stored = {}) {
        game.emplace(std::move(stored));
        game->loadText(kCristalScene);
        game->frames(1);
    }
    // Turns the trace's "store" entries into "key=value" strings in the order they happened. A
    // repeated write or a wrong order shows here, which the final contents of the store would
    // hide.
    std::vector<std::string> storedWrites() {
        std::vector<std::string> writes;
        for (const Json& j : game->trace({"store"})) writes.push_back(j["key"].get<std::string>() + "=" + j["value"].dump());
        return writes;
    }
    // A missing key gives nullopt, so it never compares equal to a stored 0.
    std::optional<int> stored(const std::string& key) {
        return game->store().hasKey(key) ? std::optional<int>(game->store().getInt(key)) : std::nullopt;
    }
    void expectShown(int count) {
        EXPECT_EQ(game->object("CounterField").ui->text, std::to_string(count));
        EXPECT_EQ(game->object("CounterPanel").ui->text, std::to_string(count));
    }

    // Empty until open() builds the game, since the stored values must be known when the game is
    // made. A test has to call open() before it uses any helper.
    std::optional<test::TestGame> game;
};

// ---- Start-up: the first-start grant --------------------------------------------

struct StartCase {
    const char* name;
    std::map<std::string, StoredValue> stored;
    int count;                         // the balance after the first frame
    std::vector<std::string> writes;   // in order
    int marker = 1;                    // stored under "FirstStartGame" after
};

class CristalStart : public CristalTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CristalStart, LoadsTheBalanceAndGrantsOnlyAtAFirstStart) {
    const StartCase& c = GetParam();
    // The writes are compared as a whole list, so a case with an empty list demands that the start
    // stores nothing at all, not merely that the balance is right.
    open(c.stored);
    EXPECT_EQ(TextCristal::countCristal, c.count);
    EXPECT_EQ(storedWrites(), c.writes);
    EXPECT_EQ(stored(kCristal), c.count);
    EXPECT_EQ(stored(kFirstStart), c.marker);
    expectShown(c.count);
}

// The initialisers use kCristal and kFirstStart, so the array must stay below them: objects of one
// source file are initialised from top to bottom. Where a grant is due, the balance is written
// before the marker.
const StartCase kStarts[] = {
    {"fresh_install", {}, 5, {kCristal + "=5", kFirstStart + "=1"}},
    {"later_start", {{kCristal, i32(12)}, {kFirstStart, i32(1)}}, 12, {}},
    // The reset deletes the marker and keeps the crystals: the grant replaces them.
    {"after_reset", {{kCristal, i32(12)}}, 5, {kCristal + "=5", kFirstStart + "=1"}},
    {"spent_to_zero", {{kCristal, i32(0)}, {kFirstStart, i32(1)}}, 0, {}},
    // Only the marker's presence counts, never its value.
    {"marker_of_another_value", {{kCristal, i32(7)}, {kFirstStart, i32(0)}}, 7, {}, 0},
};
INSTANTIATE_TEST_SUITE_P(Stored, CristalStart, ::testing::ValuesIn(kStarts),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CristalTest, AKeyWithLatinLettersIsNotTheCrystalKey) {
    // The 40 sits under a look-alike key and must be ignored. The marker is stored, so no grant
    // hides the result: the balance is 0 and nothing appears under the real key.
    open({{"SaveCountCristal", i32(40)}, {kFirstStart, i32(1)}});
    EXPECT_EQ(TextCristal::countCristal, 0);
    EXPECT_EQ(stored(kCristal), std::nullopt);
}

// ---- Grants ---------------------------------------------------------------------

struct GrantCase {
    const char* handler;
    int before;
    int after;
};

class CristalGrant : public CristalTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(CristalGrant, AddsItsAmountStoresAndShowsIt) {
    const GrantCase& c = GetParam();
    // The marker is stored so that the start grants nothing and the balance begins at c.before.
    // The difference seen afterwards is then the handler's alone.
    open({{kCristal, i32(c.before)}, {kFirstStart, i32(1)}});
    game->call("GameManagerCristal", "TextCristal", c.handler);
    EXPECT_EQ(TextCristal::countCristal, c.after);
    EXPECT_EQ(stored(kCristal), c.after);
    expectShown(c.after);
}

constexpr int kMax = std::numeric_limits<std::int32_t>::max();
// From 4 the three handlers add 1, 2 and 3, as the scene sets them. The last case adds 3 where
// there is room for 1, and the balance holds at the largest integer instead of wrapping to a
// negative one.
INSTANTIATE_TEST_SUITE_P(Handlers, CristalGrant,
                         ::testing::Values(GrantCase{"OnSaleCristalEvent", 4, 5}, GrantCase{"OnShowCristalEvent", 4, 6},
                                           GrantCase{"OnSellCristalChastEvent", 4, 7},
                                           GrantCase{"OnSellCristalChastEvent", kMax - 1, kMax}));

// ---- Spending -------------------------------------------------------------------

struct SpendCase {
    int balance;
    int cost;
    bool paid;
    int after;
};

class CristalSpend : public CristalTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(CristalSpend, PaysWhenTheBalanceCoversItAndStoresAndShowsOnlyThen) {
    const SpendCase& c = GetParam();
    open({{kCristal, i32(c.balance)}, {kFirstStart, i32(1)}});
    EXPECT_EQ(TextCristal::spendCristal(game->engine(), c.cost), c.paid);
    EXPECT_EQ(TextCristal::countCristal, c.after);
    EXPECT_EQ(stored(kCristal), c.after);
    // The start writes nothing here because the marker is stored, so the single write counted is
    // the payment's. A refusal must not write at all, not even the unchanged balance.
    EXPECT_EQ(storedWrites().size(), c.paid ? 1u : 0u);
    expectShown(c.after);
    // A further frame shows that the counter does not put an older number back into its texts.
    game->frames(1);
    expectShown(c.after);
}

// Covers a balance exactly at the cost, one short of it and above it. A cost of 0 on a balance of
// 0 counts as paid and is still stored.
INSTANTIATE_TEST_SUITE_P(Balances, CristalSpend,
                         ::testing::Values(SpendCase{5, 5, true, 0}, SpendCase{4, 5, false, 4}, SpendCase{9, 5, true, 4},
                                           SpendCase{0, 0, true, 0}));

// ---- The flying crystal ---------------------------------------------------------

TEST_F(CristalTest, RestsThenFliesToTheCounterAndAddsOne) {
    open({{kCristal, i32(3)}, {kFirstStart, i32(1)}});
    GameObject& crystal = game->instantiate("@Cristal", {1.0f, -4.0f, 0.0f});
    // The crystal is removed when it arrives, so the test keeps a handle and looks it up again
    // each frame rather than holding a reference that would dangle.
    const Handle h = crystal.handle();
    // Just short of the 0.5 s rest, so the crystal must not have moved yet.
    game->run(0.45);
    ASSERT_TRUE(game->scene().get(h));
    EXPECT_EQ(game->scene().get(h)->position(), (Vec3{1.0f, -4.0f, 0.0f}));

    float lastY = -4.0f;
    int frames = 0;
    // Ends in the frame that removes the crystal. While it lives it may not sink and the balance
    // must stay 3; the limit of 600 frames turns a crystal that never arrives into a failure
    // instead of an endless loop.
    while (GameObject* c = game->scene().get(h)) {
        ASSERT_LT(++frames, 600) << "the crystal never arrived";
        EXPECT_GE(c->position().y, lastY);
        EXPECT_EQ(TextCristal::countCristal, 3);
        lastY = c->position().y;
        game->frames(1);
    }
    // lastY was read before the frame that collected the crystal, so it may lie slightly short of
    // the 4.5 at which collection happens. The check asks for at least 4.9 - 0.5 = 4.4.
    EXPECT_GE(lastY + 0.5f, 4.9f);
    EXPECT_EQ(TextCristal::countCristal, 4);
    EXPECT_EQ(stored(kCristal), 4);
    expectShown(4);
}

TEST_F(CristalTest, FollowsACounterTextThatMoves) {
    open({{kFirstStart, i32(1)}});
    GameObject& crystal = game->instantiate("@Cristal", {0.0f, -4.0f, 0.0f});
    // Past the 0.5 s rest, so the crystal is already in flight when the counter's text moves.
    game->run(0.6);
    game->object("TextCristal").setPosition({3.0f, 5.0f, 0.0f});
    // Read before any frame runs with the new target. The counter stood at x 0 until now, so a
    // growing x can come only from following it.
    const float x = crystal.position().x;
    game->frames(10);
    EXPECT_GT(crystal.position().x, x);
}

TEST_F(CristalTest, StandsStillWhileThePlayIsPaused) {
    open({{kFirstStart, i32(1)}});
    GameObject& crystal = game->instantiate("@Cristal", {0.0f, -4.0f, 0.0f});
    game->engine().setTimeScale(0.0f);
    // Six times the rest, so a crystal that counted unscaled time would have left its place.
    game->run(3.0);
    EXPECT_EQ(crystal.position(), (Vec3{0.0f, -4.0f, 0.0f}));
    EXPECT_EQ(TextCristal::countCristal, 0);
}

struct ArrivalCase {
    float y;  // where the crystal appears; the counter stands at 5
    bool collectedAtOnce;
};

class CristalArrival : public CristalTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(CristalArrival, ACrystalAtTheCounterIsCollectedInItsFirstFrame) {
    open({{kFirstStart, i32(1)}});
    game->instantiate("@Cristal", {0.0f, GetParam().y, 0.0f});
    game->frames(1);
    EXPECT_EQ(game->scene().countTag("Cristal"), GetParam().collectedAtOnce ? 0u : 1u);
    EXPECT_EQ(TextCristal::countCristal, GetParam().collectedAtOnce ? 1 : 0);
}

// The counter stands at 5 and collects from 0.5 below it: 4.5 is exactly on the edge, 4.4 misses
// it, and 6.0 shows that a crystal above the counter counts as arrived too. None of the collected
// ones waits out its rest.
INSTANTIATE_TEST_SUITE_P(Heights, CristalArrival,
                         ::testing::Values(ArrivalCase{4.5f, true}, ArrivalCase{6.0f, true}, ArrivalCase{4.4f, false}));

// ---- In the game scene ----------------------------------------------------------

// A player with 12 crystals erases progress: the game starts afresh from the title
// and the crystal count is the first-start grant again.
TEST(GameSceneCristal, AResetThenTheNextLoadGrantsTheFirstStartAgain) {
    test::TestGame game({{kCristal, i32(12)}, {kFirstStart, i32(1)}});
    game.loadScene(1);
    game.frames(2);
    ASSERT_EQ(TextCristal::countCristal, 12);
    EXPECT_EQ(game.object("TextCristal").ui->text, "12");
    // Taken from the scene's own behaviour rather than written as a number, so that a changed
    // grant in the scene data does not break the test.
    const int grant = game.behaviour<TextCristal>("GameManagerCristal").defoltCountCristal;

    game.call("GameManagerStartScene", "StartScene", "ActiveButtonStartScene");
    for (const char* button : {"ButtonPause", "ResetButton", "ButtonEraseProgress"}) {
        ASSERT_TRUE(game.engine().press(game.object(button))) << button;
        game.frames(1);
    }
    game.frames(1);
    ASSERT_EQ(game.engine().sceneIndex(), 0) << "erasing starts again from the title";
    // With the marker gone and 12 crystals kept, the next load meets the same state as the
    // "after_reset" case above, and the grant replaces the 12 instead of adding to it.
    EXPECT_FALSE(game.store().hasKey(kFirstStart));
    EXPECT_EQ(game.store().getInt(kCristal), 12) << "the reset keeps the crystals";
    game.loadScene(1);
    game.frames(2);
    EXPECT_EQ(TextCristal::countCristal, grant);
    EXPECT_EQ(game.store().getInt(kCristal), grant);
    EXPECT_EQ(game.store().getInt(kFirstStart), 1);
    EXPECT_EQ(game.object("TextCristal").ui->text, std::to_string(grant));
}

}  // namespace
}  // namespace hg::game
