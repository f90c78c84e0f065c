#pragma once
// The sound players: one small behaviour per group of sounds, each owning one or two
// audio sources (scene objects with an audio part) and the clips it plays. Every
// sound is a one-shot, layered over whatever its source still plays. Callers find
// the named players by object name or reach the others through wired events.
#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/routine.hpp"

namespace hg::game {

// A pitch drawn uniformly between two bounds, both included.
struct PitchRange {
    float low;
    float high;
};

// Hits, deaths and shots vary a little around the clip's own pitch.
inline constexpr PitchRange kVariedPitch{0.8f, 1.05f};
// Missile blasts vary more: a salvo lands as a rumble, not one repeated bang.
inline constexpr PitchRange kBlastPitch{0.7f, 1.1f};
// Purchases stay close to the clip: a reward jingle should sound the same each time.
inline constexpr PitchRange kPurchasePitch{0.9f, 1.05f};
// Coins reaching the score ring over a wide band, a shower of them a chord.
inline constexpr PitchRange kCoinPitch{0.75f, 1.05f};

// The three ways a player plays a clip; every player is built from these.
class SoundPlayer : public Behaviour {
protected:
    // Plays the clip at whatever pitch the source was left at.
    void playPlain(ObjectRef source, const std::string& clip);
    // Sets the source's pitch within the range, then plays the clip.
    void playPitched(ObjectRef source, const std::string& clip, PitchRange pitch);
    // Draws one clip of the list and a pitch, plays it; returns the drawn index (-1 for an empty list).
    int playRandom(ObjectRef source, const std::vector<std::string>& clips, PitchRange pitch);
};

// "ApStartBossZombieeffect": the four boss sounds share one source.
class APStartBossZombieEffect : public SoundPlayer {
    HG_BEHAVIOUR(APStartBossZombieEffect);
    ObjectRef ApStartBossEffec;
    std::string AudioClipStartBossZombieEffect;
    std::string AudioClipDestroyBossZombieEffect;
    std::string AudioClipShotBossZombieEffect;
    std::string AudioClipExplosionBossZombieEffect;

    void StartBossZombieEffect() { playPlain(ApStartBossEffec, AudioClipStartBossZombieEffect); }
    void DestroyBossZimbieEffect() { playPlain(ApStartBossEffec, AudioClipDestroyBossZombieEffect); }
    void ShotBossZimbieEffect() { playPlain(ApStartBossEffec, AudioClipShotBossZombieEffect); }
    void ExplosionBossZimbieEffect() { playPlain(ApStartBossEffec, AudioClipExplosionBossZombieEffect); }

    static void describe(Describe<Self>& d) {
        d.FIELD(ApStartBossEffec)
            .FIELD(AudioClipStartBossZombieEffect)
            .FIELD(AudioClipDestroyBossZombieEffect)
            .FIELD(AudioClipShotBossZombieEffect)
            .FIELD(AudioClipExplosionBossZombieEffect)
            .HANDLER(StartBossZombieEffect)
            .HANDLER(DestroyBossZimbieEffect)
            .HANDLER(ShotBossZimbieEffect)
            .HANDLER(ExplosionBossZimbieEffect);
    }
};

// "ApBarrier+Home": a hit on the home or the barrier, a random clip of the list.
class ApBarrier_HomeEffect : public SoundPlayer {
    HG_BEHAVIOUR(ApBarrier_HomeEffect);
    ObjectRef APBarrier_Home;
    std::vector<std::string> AudioClipBarrier_HomeEffect;
    int audioCount = 0;
    int audioId = 0;

    void ApBarrier_HomeEffectEvent();

    static void describe(Describe<Self>& d) {
        d.FIELD(APBarrier_Home)
            .FIELD(AudioClipBarrier_HomeEffect)
            .FIELD(audioCount)
            .FIELD(audioId)
            .HANDLER(ApBarrier_HomeEffectEvent);
    }
};

// "CrashHome": the home falls.
class ApCrashHome : public SoundPlayer {
    HG_BEHAVIOUR(ApCrashHome);
    ObjectRef APCrashHome;
    std::string AudioClipCrashHomeEffect;

    void ApCrashHomeEvent() { playPlain(APCrashHome, AudioClipCrashHomeEffect); }

    static void describe(Describe<Self>& d) {
        d.FIELD(APCrashHome).FIELD(AudioClipCrashHomeEffect).HANDLER(ApCrashHomeEvent);
    }
};

// "CrashBarrier": the barrier breaks.
class ApCrashBarrier : public SoundPlayer {
    HG_BEHAVIOUR(ApCrashBarrier);
    ObjectRef APCrashBarrier;
    std::string AudioClipCrashBarrierEffect;

    void ApCrashBarrierEvent() { playPlain(APCrashBarrier, AudioClipCrashBarrierEffect); }

    static void describe(Describe<Self>& d) {
        d.FIELD(APCrashBarrier).FIELD(AudioClipCrashBarrierEffect).HANDLER(ApCrashBarrierEvent);
    }
};

// The gun's shot, reached through the gun's shot event.
class ApKiller : public SoundPlayer {
    HG_BEHAVIOUR(ApKiller);
    ObjectRef APKillerShot;
    std::string AudioClipKillerShotEffect;

    void ApKillerShott() { playPitched(APKillerShot, AudioClipKillerShotEffect, kVariedPitch); }

    static void describe(Describe<Self>& d) {
        d.FIELD(APKillerShot).FIELD(AudioClipKillerShotEffect).HANDLER(ApKillerShott);
    }
};

// A missile salvo's launch and each landing.
class ApMissile : public SoundPlayer {
    HG_BEHAVIOUR(ApMissile);
    ObjectRef APStartMissile;
    ObjectRef APExplosionMissile;
    std::string AudioClimStartMissile;
    std::string AudioClimExplosionMissile;

    void StartMissileEvent() { playPlain(APStartMissile, AudioClimStartMissile); }
    void ExplosionMissileEvenr() { playPitched(APExplosionMissile, AudioClimExplosionMissile, kBlastPitch); }

    static void describe(Describe<Self>& d) {
        d.FIELD(APStartMissile)
            .FIELD(APExplosionMissile)
            .FIELD(AudioClimStartMissile)
            .FIELD(AudioClimExplosionMissile)
            .HANDLER(StartMissileEvent)
            .HANDLER(ExplosionMissileEvenr);
    }
};

// A poison salvo's start, a bottle breaking and a pool forming; bottle and pool share a source.
class ApPoison : public SoundPlayer {
    HG_BEHAVIOUR(ApPoison);
    ObjectRef APPoisonEffect;
    ObjectRef ApStartPoisonEffect;
    std::string AudioClipStartPosin;
    std::string AudioClipBreakBottlePoison;
    std::string AudioClipPoisonEffect;

    void ApStartPosinEvent() { playPlain(ApStartPoisonEffect, AudioClipStartPosin); }
    void ApBreakBottlePoisonEvent() { playPlain(APPoisonEffect, AudioClipBreakBottlePoison); }
    void ApPoisonEffectEvent() { playPlain(APPoisonEffect, AudioClipPoisonEffect); }

    static void describe(Describe<Self>& d) {
        d.FIELD(APPoisonEffect)
            .FIELD(ApStartPoisonEffect)
            .FIELD(AudioClipStartPosin)
            .FIELD(AudioClipBreakBottlePoison)
            .FIELD(AudioClipPoisonEffect)
            .HANDLER(ApStartPosinEvent)
            .HANDLER(ApBreakBottlePoisonEvent)
            .HANDLER(ApPoisonEffectEvent);
    }
};

// The cliner's start.
class ApClinerEffect : public SoundPlayer {
    HG_BEHAVIOUR(ApClinerEffect);
    ObjectRef APCliner;
    std::string AudioClipClinerEffec;

    void ApClinerEffectEvent() { playPlain(APCliner, AudioClipClinerEffec); }

    static void describe(Describe<Self>& d) {
        d.FIELD(APCliner).FIELD(AudioClipClinerEffec).HANDLER(ApClinerEffectEvent);
    }
};

// The last chance's laser.
class ApLaserEffect : public SoundPlayer {
    HG_BEHAVIOUR(ApLaserEffect);
    ObjectRef APLaser;
    std::string AudioClipLaserEffec;

    void ApLaserEffectEvent() { playPlain(APLaser, AudioClipLaserEffec); }

    static void describe(Describe<Self>& d) {
        d.FIELD(APLaser).FIELD(AudioClipLaserEffec).HANDLER(ApLaserEffectEvent);
    }
};

// A blade tower's activation, either side.
class ApBladeWork : public SoundPlayer {
    HG_BEHAVIOUR(ApBladeWork);
    ObjectRef APBladeWork;
    std::string AudioClipBladeWorkEffect;

    void APBladeWorkStartEffect() { playPlain(APBladeWork, AudioClipBladeWorkEffect); }

    static void describe(Describe<Self>& d) {
        d.FIELD(APBladeWork).FIELD(AudioClipBladeWorkEffect).HANDLER(APBladeWorkStartEffect);
    }
};

// An upgrade bought with banked score or with crystals; both share a source.
class ApUpCoin_Cristal : public SoundPlayer {
    HG_BEHAVIOUR(ApUpCoin_Cristal);
    ObjectRef APUpCoin;
    std::string AudioClipPUpCoinEffect;
    std::string AudioClipPUpCristalEffect;

    void APUpCoinEffect() { playPitched(APUpCoin, AudioClipPUpCoinEffect, kPurchasePitch); }
    void APUpCristalEffect() { playPitched(APUpCoin, AudioClipPUpCristalEffect, kPurchasePitch); }

    static void describe(Describe<Self>& d) {
        d.FIELD(APUpCoin)
            .FIELD(AudioClipPUpCoinEffect)
            .FIELD(AudioClipPUpCristalEffect)
            .HANDLER(APUpCoinEffect)
            .HANDLER(APUpCristalEffect);
    }
};

// Something entered its trigger (a coin reaching the score): the coin clip plays a
// moment later, a little off the beat and the pitch of the others, so a shower of
// coins rings instead of clicking in step.
class PlayerSoundCoin : public SoundPlayer {
    HG_BEHAVIOUR(PlayerSoundCoin);
    ObjectRef SoundCoin;
    std::string AudioClipCoin;
    float randomRangeTime = 0.0f;  // the delay is drawn between -randomRangeTime and randomRangeTime

    void onTriggerBegin(const Contact&) override { start(playLater()); }

    static void describe(Describe<Self>& d) { d.FIELD(SoundCoin).FIELD(AudioClipCoin).FIELD(randomRangeTime); }

private:
    Routine playLater();
};

}  // namespace hg::game
