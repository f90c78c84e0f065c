/*
 * Drives the sound-playing behaviours through the test game and checks what the audio layer
 * recorded. A table of cases feeds one parameterised test, which calls the same handler many times
 * and gathers the clips and pitches it produced; the suites after it cover two hits at once,
 * repeatability for a seed, and coins entering a trigger. Each test builds its own game, loads a
 * scene and runs one frame before the first handler call or coin, so nothing carries over between
 * tests. Seeds are fixed, which keeps the random draws, and so the statistical checks on them, the
 * same from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/presentation/sound_players.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

// Every player on its own object, each source a child with an audio part whose
// pitch starts at 1.3, so a plain one-shot that touched the pitch would show.
constexpr const char* kPlayersScene = R"({
  "objects": [
    {"name": "Boss", "behaviours": {"APStartBossZombieEffect": {"ApStartBossEffec": "BossSource",
        "AudioClipStartBossZombieEffect": "bossStart", "AudioClipDestroyBossZombieEffect": "bossDeath",
        "AudioClipShotBossZombieEffect": "bossShot", "AudioClipExplosionBossZombieEffect": "bossBlast"}},
     "children": [{"name": "BossSource", "audio": {"pitch": 1.3}}]},
    {"name": "Hits", "behaviours": {"ApBarrier_HomeEffect": {"APBarrier_Home": "HitsSource",
        "AudioClipBarrier_HomeEffect": ["hitA", "hitB", "hitC"]}},
     "children": [{"name": "HitsSource", "audio": {"pitch": 1.3}}]},
    {"name": "Home", "behaviours": {"ApCrashHome": {"APCrashHome": "HomeSource", "AudioClipCrashHomeEffect": "homeCrash"}},
     "children": [{"name": "HomeSource", "audio": {"pitch": 1.3}}]},
    {"name": "Barrier", "behaviours": {"ApCrashBarrier": {"APCrashBarrier": "BarrierSource",
        "AudioClipCrashBarrierEffect": "barrierCrash"}},
     "children": [{"name": "BarrierSource", "audio": {"pitch": 1.3}}]},
    {"name": "Gun", "behaviours": {"ApKiller": {"APKillerShot": "GunSource", "AudioClipKillerShotEffect": "gunShot"}},
     "children": [{"name": "GunSource", "audio": {"pitch": 1.3}}]},
    {"name": "Missile", "behaviours": {"ApMissile": {"APStartMissile": "MissileStartSource",
        "APExplosionMissile": "MissileBlastSource", "AudioClimStartMissile": "missileStart",
        "AudioClimExplosionMissile": "missileBlast"}},
     "children": [{"name": "MissileStartSource", "audio": {"pitch": 1.3}},
                  {"name": "MissileBlastSource", "audio": {"pitch": 1.3}}]},
    {"name": "Poison", "behaviours": {"ApPoison": {"APPoisonEffect": "PoisonSource",
        "ApStartPoisonEffect": "PoisonStartSource", "AudioClipStartPosin": "poisonStart",
        "AudioClipBreakBottlePoison": "bottleBreak", "AudioClipPoisonEffect": "poolHiss"}},
     "children": [{"name": "PoisonSource", "audio": {"pitch": 1.3}},
                  {"name": "PoisonStartSource", "audio": {"pitch": 1.3}}]},
    {"name": "Cliner", "behaviours": {"ApClinerEffect": {"APCliner": "ClinerSource", "AudioClipClinerEffec": "cliner"}},
     "children": [{"name": "ClinerSource", "audio": {"pitch": 1.3}}]},
    {"name": "Laser", "behaviours": {"ApLaserEffect": {"APLaser": "LaserSource", "AudioClipLaserEffec": "laser"}},
     "children": [{"name": "LaserSource", "audio": {"pitch": 1.3}}]},
    {"name": "Blade", "behaviours": {"ApBladeWork": {"APBladeWork": "BladeSource", "AudioClipBladeWorkEffect": "blade"}},
     "children": [{"name": "BladeSource", "audio": {"pitch": 1.3}}]},
    {"name": "Shop", "behaviours": {"ApUpCoin_Cristal": {"APUpCoin": "ShopSource",
        "AudioClipPUpCoinEffect": "buyCoin", "AudioClipPUpCristalEffect": "buyCristal"}},
     "children": [{"name": "ShopSource", "audio": {"pitch": 1.3}}]}
  ]
})";

// One row of the table: calling handler on behaviour cls of object must play one of clips on
// source. The object and source names are looked up in kPlayersScene, so renaming something there
// means changing its rows here too.
struct SoundCase {
    const char* object;
    const char* cls;
    const char* handler;
    const char* source;
    std::vector<std::string> clips;    // the clip, or every clip a draw may pick
    std::optional<PitchRange> pitch;   // none: the source keeps its own pitch
};

// The clips of a row have to match the scene's list for that handler exactly: a clip missing here
// fails the membership check, and one too many leaves the set of heard clips smaller than the
// list. The trailing {} makes an empty optional, not a band of zero width.
const std::vector<SoundCase> kSoundCases = {
    {"Boss", "APStartBossZombieEffect", "StartBossZombieEffect", "BossSource", {"bossStart"}, {}},
    {"Boss", "APStartBossZombieEffect", "DestroyBossZimbieEffect", "BossSource", {"bossDeath"}, {}},
    {"Boss", "APStartBossZombieEffect", "ShotBossZimbieEffect", "BossSource", {"bossShot"}, {}},
    {"Boss", "APStartBossZombieEffect", "ExplosionBossZimbieEffect", "BossSource", {"bossBlast"}, {}},
    {"Hits", "ApBarrier_HomeEffect", "ApBarrier_HomeEffectEvent", "HitsSource", {"hitA", "hitB", "hitC"},
     PitchRange{0.8f, 1.05f}},
    {"Home", "ApCrashHome", "ApCrashHomeEvent", "HomeSource", {"homeCrash"}, {}},
    {"Barrier", "ApCrashBarrier", "ApCrashBarrierEvent", "BarrierSource", {"barrierCrash"}, {}},
    {"Gun", "ApKiller", "ApKillerShott", "GunSource", {"gunShot"}, PitchRange{0.8f, 1.05f}},
    {"Missile", "ApMissile", "StartMissileEvent", "MissileStartSource", {"missileStart"}, {}},
    {"Missile", "ApMissile", "ExplosionMissileEvenr", "MissileBlastSource", {"missileBlast"}, PitchRange{0.7f, 1.1f}},
    {"Poison", "ApPoison", "ApStartPosinEvent", "PoisonStartSource", {"poisonStart"}, {}},
    {"Poison", "ApPoison", "ApBreakBottlePoisonEvent", "PoisonSource", {"bottleBreak"}, {}},
    {"Poison", "ApPoison", "ApPoisonEffectEvent", "PoisonSource", {"poolHiss"}, {}},
    {"Cliner", "ApClinerEffect", "ApClinerEffectEvent", "ClinerSource", {"cliner"}, {}},
    {"Laser", "ApLaserEffect", "ApLaserEffectEvent", "LaserSource", {"laser"}, {}},
    {"Blade", "ApBladeWork", "APBladeWorkStartEffect", "BladeSource", {"blade"}, {}},
    {"Shop", "ApUpCoin_Cristal", "APUpCoinEffect", "ShopSource", {"buyCoin"}, PitchRange{0.9f, 1.05f}},
    {"Shop", "ApUpCoin_Cristal", "APUpCristalEffect", "ShopSource", {"buyCristal"}, PitchRange{0.9f, 1.05f}},
};

// Holds no state: the test body builds a game from the row it is given.
class SoundPlayers : public ::testing::TestWithParam<SoundCase> {};

// Many seeded draws: each lands on a clip of the list and a pitch inside the range,
// every clip of a list comes up, and the pitch spreads over the range rather than
// sitting on one value. Plain sounds keep the source's own pitch.
TEST_P(SoundPlayers, PlaysItsClipOnItsSourceWithinThePitchRange) {
    const SoundCase& c = GetParam();
    // The first argument holds the stored values, none here; the second is the seed of the random
    // draws.
    test::TestGame game({}, 7);
    game.loadText(kPlayersScene);
    game.frames(1);

    // Enough draws for the edge checks below: if pitches spread evenly, the chance that none of
    // 300 falls in the lowest 5% of a band is 0.95 to the power 300, about 2 in 10 million.
    constexpr int kDraws = 300;
    std::set<std::string> heard;
    // Both extremes start far outside the pitches in use, so the first draw replaces them: min(10,
    // 0.9) and max(-10, 0.9) both give 0.9.
    float lowest = 10.0f;
    float highest = -10.0f;
    for (int i = 0; i < kDraws; ++i) {
        // Emptied in each round so that the size check and front() below see the sound of this
        // call alone.
        game.audio().clear();
        game.call(c.object, c.cls, c.handler);
        // An ASSERT, because front() on an empty list is undefined; the test stops here if the
        // handler played nothing.
        ASSERT_EQ(game.audio().played().size(), 1u);
        const PlayedSound& s = game.audio().played().front();
        EXPECT_FALSE(s.track);
        EXPECT_NE(std::find(c.clips.begin(), c.clips.end(), s.clip), c.clips.end()) << s.clip;
        // Compared after the call and without tolerance: a player that draws a pitch has to leave
        // it on the source, not just hand it to the one sound.
        EXPECT_EQ(s.pitch, game.object(c.source).audio->pitch) << "played at a pitch its source does not keep";
        heard.insert(s.clip);
        lowest = std::min(lowest, s.pitch);
        highest = std::max(highest, s.pitch);
    }
    // Every clip heard was already found in the list, so equal sizes mean equal sets, as long as a
    // row names no clip twice.
    EXPECT_EQ(heard.size(), c.clips.size()) << "some clip of the list is never drawn";
    if (c.pitch) {
        EXPECT_GE(lowest, c.pitch->low);
        EXPECT_LE(highest, c.pitch->high);
        // The extremes must come within 5% of each end of the band. For 0.8 to 1.05 the span is
        // 0.25 and 5% of it is 0.0125, so the lowest draw has to be under 0.8125 and the highest
        // over 1.0375.
        const float span = c.pitch->high - c.pitch->low;
        EXPECT_LT(lowest, c.pitch->low + 0.05f * span);
        EXPECT_GT(highest, c.pitch->high - 0.05f * span);
    } else {
        // With both extremes at 1.3, none of the 300 calls can have moved the pitch.
        EXPECT_FLOAT_EQ(lowest, 1.3f);
        EXPECT_FLOAT_EQ(highest, 1.3f);
    }
}

// The handler name becomes the test name, so it must be unique across the table and made of
// letters, digits and underscores; GoogleTest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(EveryOperation, SoundPlayers, ::testing::ValuesIn(kSoundCases),
                         [](const ::testing::TestParamInfo<SoundCase>& test) { return std::string(test.param.handler); });

// Two hits in one moment both sound: the second is layered, draws its own clip and
// pitch, and the player remembers the list length and the last drawn index.
TEST(SoundPlayersLayering, BackToBackHitsBothPlayAndEachDrawsAnew) {
    test::TestGame game({}, 3);
    game.loadText(kPlayersScene);
    game.frames(1);

    // No frame runs between the two calls, so the second hit arrives while game time stands still.
    game.call("Hits", "ApBarrier_HomeEffect", "ApBarrier_HomeEffectEvent");
    game.call("Hits", "ApBarrier_HomeEffect", "ApBarrier_HomeEffectEvent");

    const auto& played = game.audio().played();
    ASSERT_EQ(played.size(), 2u);
    // Only the pitches are required to differ. With three clips, two fair draws pick the same one
    // a third of the time, so the clips are not compared.
    EXPECT_NE(played[0].pitch, played[1].pitch);
    const auto& player = game.behaviour<ApBarrier_HomeEffect>("Hits");
    EXPECT_EQ(player.audioCount, 3);
    // audioId belongs to the latest draw, hence the comparison with the second sound and not the
    // first.
    EXPECT_EQ(player.AudioClipBarrier_HomeEffect[static_cast<std::size_t>(player.audioId)], played[1].clip);
}

// The same seed gives the same sounds: a recorded run replays identically.
TEST(SoundPlayersLayering, SameSeedSameSounds) {
    // Builds a new game for the seed, so the random sequence starts over, and returns clip and
    // pitch of 20 hits in the order they were played.
    auto record = [](std::uint64_t seed) {
        test::TestGame game({}, seed);
        game.loadText(kPlayersScene);
        game.frames(1);
        for (int i = 0; i < 20; ++i) game.call("Hits", "ApBarrier_HomeEffect", "ApBarrier_HomeEffectEvent");
        std::vector<std::pair<std::string, float>> out;
        for (const auto& s : game.audio().played()) out.emplace_back(s.clip, s.pitch);
        return out;
    };
    EXPECT_EQ(record(11), record(11));
    // Guards the check above: if the seed were ignored, equal recordings would prove nothing.
    EXPECT_NE(record(11), record(12));
}

// Coins entering the catcher at once each ring once, within the delay's spread of
// their arrival and at a pitch of the coin's band, not all in the same frame.
TEST(PlayerSoundCoin, EachCoinEnteringRingsOnceAfterADelayOfItsOwn) {
    test::TestGame game({}, 5);
    game.loadText(R"({
      "objects": [
        {"name": "Catcher", "body": {"kind": "static", "shape": "box", "size": [4, 4], "trigger": true},
         "behaviours": {"PlayerSoundCoin": {"SoundCoin": "CoinSource", "AudioClipCoin": "coin", "randomRangeTime": 0.3}}},
        {"name": "CoinSource", "audio": {"pitch": 1.3}}
      ],
      "templates": [{"name": "Coin", "body": {"kind": "moved", "radius": 0.2, "trigger": true}}]
    })");
    game.frames(1);
    // The coins stand 0.1 apart from x = 0 to x = 1.1, so all twelve are in the catcher from the
    // start and their rings differ in time only through their own delays.
    for (int i = 0; i < 12; ++i) game.instantiate("@Coin", {0.1f * static_cast<float>(i), 0.0f, 0.0f});
    int ringingFrames = 0;
    for (int f = 0; f < 30; ++f) {
        // The recorded list is never cleared here, so its length before the frame marks where this
        // frame's new rings begin.
        const std::size_t before = game.audio().played().size();
        game.frames(1);
        const auto& played = game.audio().played();
        // The comparison adds 1 for a frame with at least one new ring, however many start in it.
        ringingFrames += played.size() > before;
        for (std::size_t i = before; i < played.size(); ++i) {
            EXPECT_EQ(played[i].clip, "coin");
            EXPECT_GE(played[i].pitch, kCoinPitch.low);
            EXPECT_LE(played[i].pitch, kCoinPitch.high);
        }
        // The first physics step finds them inside; the longest delay ends 0.3 s later.
        if (f == 21) {
            // Frames count from 0, so this is the state after 22 of them. The eight that follow
            // give a coin still inside the chance to ring again, which the total after the loop
            // would show.
            EXPECT_EQ(game.audio().timesPlayed("coin"), 12u);
        }
    }
    EXPECT_EQ(game.audio().timesPlayed("coin"), 12u) << "once each, however long they stay inside";
    EXPECT_GT(ringingFrames, 3) << "the rings spread over several frames";
}

}  // namespace
}  // namespace hg::game
