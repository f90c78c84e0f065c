/*
 * Hands the caller's registry the flow behaviours (reset, kill progress, boss events, game over,
 * start scene, pause, scene loads) and the damage value classes, one add for each class. It works
 * on types alone: no scene is touched and no state is kept here, and each class must be declared
 * by a header included above.
 */
#include "game/game_registry.hpp"

#include "game/progress/damage_values.hpp"
#include "game/flow/game_over.hpp"
#include "game/flow/pause.hpp"
#include "game/flow/scene_loads.hpp"
#include "game/flow/start_scene.hpp"
#include "game/flow/progres_game.hpp"
#include "game/flow/reset_game.hpp"
#include "game/flow/script_gaming_events.hpp"
#include "game/progress/stored_progress.hpp"

namespace hg::game {

void registerFlow(Registry& registry) {
    registry.add<ResetGame>();
    registry.add<DamageBarrier>();
    registry.add<DamageBullet>();
    registry.add<DamageCliner>();
    registry.add<DamageLastChance>();
    registry.add<DamageMissile>();
    registry.add<DamagePoison>();
    registry.add<DamageTower>();
    registry.add<ProgresGame>();
    registry.add<ProgresBarKills>();
    registry.add<ScriptGamingEvents>();
    registry.add<OpenCloseWasted>();
    registry.add<SpawnSeal>();
    registry.add<TestWastedImage>();
    registry.add<StartScene>();
    registry.add<Pause>();
    registry.add<ChangeScene>();
    registry.add<To0SceneTest>();
    registry.add<ReloadScene>();
}

}  // namespace hg::game
