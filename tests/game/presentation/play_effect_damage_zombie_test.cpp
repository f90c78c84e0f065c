/*
 * Checks the sounds for zombie hits, deaths, bombs and shots: which clip plays, at what pitch and
 * on which source. The fixture loads two players, one with full clip lists and one without any,
 * and tests call their handlers by name. The audio log of played clips grows with each call, so
 * tests read it by position or take its last entry, and compare it with the pitch left on the
 * source.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/presentation/play_effect_damage_zombie.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

// Sources start at pitch 1.3, outside every drawn range, so an untouched pitch shows.
constexpr const char* kPlayer = R"({
  "objects": [
    {"name": "APeffectDamageZombie", "behaviours": {"PlayEffectDamageZombie": {
        "AudioSoureceMy": "HitSource", "APDeathEffect": "DeathSource",
        "ZombieHitEffect": ["hitA", "hitB", "hitC"], "ZombieDestroyEffect": ["deathA", "deathB"],
        "ZombueBombEffect": "bomb", "ZombieShotEffect": "shot"}},
     "children": [{"name": "HitSource", "audio": {"pitch": 1.3}}, {"name": "DeathSource", "audio": {"pitch": 1.3}}]},
    {"name": "Silent", "behaviours": {"PlayEffectDamageZombie": {"AudioSoureceMy": "HitSource"}}}
  ]
})";

class ZombieSounds : public ::testing::Test {
protected:
    ZombieSounds() { game.loadText(kPlayer); }
    void call(const char* handler, const char* object = "APeffectDamageZombie") {
        game.call(object, "PlayEffectDamageZombie", handler);
    }
    PlayEffectDamageZombie& player() { return game.behaviour<PlayEffectDamageZombie>("APeffectDamageZombie"); }
    float pitchOf(const char* source) { return game.object(source).audio->pitch; }

    test::TestGame game;
};

// One handler with the source it plays on and the full set of clips its list can yield.
struct RandomCase {
    const char* handler;
    const char* source;
    std::set<std::string> clips;
};

class RandomClip : public ZombieSounds, public ::testing::WithParamInterface<RandomCase> {};

TEST_P(RandomClip, EachCallLayersADrawnClipAtADrawnPitchOnItsSource) {
    const RandomCase c = GetParam();
    std::set<std::string> heard;
    // Forty calls make a missed clip very unlikely: with even draws, a list of three misses one
    // about three times in ten million.
    for (int i = 0; i < 40; ++i) call(c.handler);
    const auto& played = game.audio().played();
    ASSERT_EQ(played.size(), 40u);
    for (const auto& s : played) {
        EXPECT_TRUE(c.clips.count(s.clip)) << s.clip;
        EXPECT_GE(s.pitch, 0.8f);
        EXPECT_LE(s.pitch, 1.05f);
        heard.insert(s.clip);
    }
    // The loop above rules out foreign clips; this also demands that every clip of the list was
    // drawn at least once.
    EXPECT_EQ(heard, c.clips);
    // Each draw overwrites the source's pitch, so after the run it holds the last one. This also
    // shows that the handler used the expected source.
    EXPECT_FLOAT_EQ(pitchOf(c.source), played.back().pitch);
}

INSTANTIATE_TEST_SUITE_P(Lists, RandomClip,
                         ::testing::Values(RandomCase{"ApZombieHitEffect", "HitSource", {"hitA", "hitB", "hitC"}},
                                           RandomCase{"ApZombieDestroyEffect", "DeathSource", {"deathA", "deathB"}}),
                         [](const auto& test) { return std::string(test.param.handler); });

TEST_F(ZombieSounds, TheDrawnIndexAndListLengthAreKept) {
    call("ApZombieHitEffect");
    call("ApZombieDestroyEffect");
    EXPECT_EQ(player().audioCountHit, 3);
    EXPECT_EQ(player().audioCountDestroy, 2);
    const auto& played = game.audio().played();
    // The clip names end in letters that follow list order, so the kept index can be turned back
    // into a name: index 2 gives 'A' + 2, hence "hitC". The hit was called first and is entry 0,
    // the death entry 1.
    EXPECT_EQ(std::string("hit") + static_cast<char>('A' + player().audioIdHit), played[0].clip);
    EXPECT_EQ(std::string("death") + static_cast<char>('A' + player().audioIdDestroy), played[1].clip);
}

TEST_F(ZombieSounds, TheBombPlaysAtThePitchTheLastHitLeftAndTheShotDrawsItsOwn) {
    call("APExplosionBombSombie");
    // No hit has come yet, so the source still has the 1.3 from the scene; a bomb that drew its
    // own pitch would show here.
    EXPECT_FLOAT_EQ(game.audio().played().back().pitch, 1.3f);
    call("ApZombieHitEffect");
    // Taken before the bomb plays, so the comparison is with what the hit left and not with
    // anything the bomb might set.
    const float hitPitch = pitchOf("HitSource");
    call("APExplosionBombSombie");
    EXPECT_EQ(game.audio().played().back().clip, "bomb");
    EXPECT_FLOAT_EQ(game.audio().played().back().pitch, hitPitch);
    call("APShotZombie");
    EXPECT_EQ(game.audio().played().back().clip, "shot");
    EXPECT_GE(game.audio().played().back().pitch, 0.8f);
    EXPECT_LE(game.audio().played().back().pitch, 1.05f);
}

TEST_F(ZombieSounds, AnEmptyListPlaysNothing) {
    // Silent names a real hit source but has no clip list, so for this call the empty list alone
    // accounts for the silence.
    call("ApZombieHitEffect", "Silent");
    call("ApZombieDestroyEffect", "Silent");
    EXPECT_TRUE(game.audio().played().empty());
}

}  // namespace
}  // namespace hg::game
