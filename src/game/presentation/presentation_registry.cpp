/*
 * Enters the presentation behaviours in the registry it is given, one type per call, and keeps no
 * state of its own.
 */
#include "game/game_registry.hpp"
#include "game/presentation/blink.hpp"
#include "game/presentation/boss_event_banner.hpp"
#include "game/presentation/cross_fade_sount_scene0.hpp"
#include "game/presentation/developer_shortcuts.hpp"
#include "game/presentation/play_effect_damage_zombie.hpp"
#include "game/presentation/scale_camera.hpp"
#include "game/presentation/sound_players.hpp"
#include "game/presentation/sound_switch.hpp"
#include "game/presentation/spot_blood.hpp"
#include "game/presentation/test_shake_camera.hpp"
#include "game/presentation/time_life_spot_blood.hpp"

namespace hg::game {

void registerPresentation(Registry& registry) {
    // This run up to PlayerSoundCoin covers the concrete players of sound_players.hpp. Their base
    // SoundPlayer has no row: it only lends them the play helpers.
    registry.add<APStartBossZombieEffect>();
    registry.add<ApBarrier_HomeEffect>();
    registry.add<ApCrashHome>();
    registry.add<ApCrashBarrier>();
    registry.add<ApKiller>();
    registry.add<ApMissile>();
    registry.add<ApPoison>();
    registry.add<ApClinerEffect>();
    registry.add<ApLaserEffect>();
    registry.add<ApBladeWork>();
    registry.add<ApUpCoin_Cristal>();
    // Unlike the players above, this one describes no handler: a trigger contact starts its sound.
    registry.add<PlayerSoundCoin>();
    registry.add<OnOffSound>();
    registry.add<OnOffSound1>();
    registry.add<CrossFadeSountScene0>();
    registry.add<ScaleCamera>();
    registry.add<Blink>();
    registry.add<SpotBlood>();
    registry.add<TestShakeCamera>();
    registry.add<NewBehaviourScript>();
    registry.add<NewBehaviourScript1>();
    registry.add<NewBehaviourScript2>();
    registry.add<NewBehaviourScript3>();
    // Also a SoundPlayer, though declared in its own header and added apart from the others.
    registry.add<PlayEffectDamageZombie>();
    registry.add<TimeLifeSpotBlood>();
    registry.add<BossEventBanner>();
}

}  // namespace hg::game
