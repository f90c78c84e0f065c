/*
 * Adds the concrete zombie, boss and enemy bullet classes to the registry it is handed, one entry
 * per class.
 */
#include "game/enemies/bosses.hpp"
#include "game/enemies/enemy_bullets.hpp"
#include "game/enemies/exploding_zombie.hpp"
#include "game/enemies/jumping_zombie.hpp"
#include "game/enemies/shooting_zombies.hpp"
#include "game/enemies/walker_zombies.hpp"
#include "game/game_registry.hpp"

namespace hg::game {

void registerEnemies(Registry& registry) {
    registry.add<FirstZombie>();
    registry.add<ArmoredThirdZombie>();
    registry.add<FastSecondZombie>();
    registry.add<ShotFourthZombie>();
    registry.add<ShotFourthZombieEvents1>();
    registry.add<ShotFourthZombieEvents2>();
    registry.add<ShotFourthZombieEvents3>();
    registry.add<BombFivsZombie>();
    // Boss itself gets no entry: its constructor is protected and needs a row, which each of these
    // four supplies.
    registry.add<BossFirst>();
    registry.add<BossSecond>();
    registry.add<BossThird>();
    registry.add<BombBossFourth>();
    // Both bullets share EnemyBullet's behaviour, yet each is its own type and needs its own
    // entry.
    registry.add<SpeedBulleyBossThird>();
    registry.add<SpeedBulleyShotFourthZombie>();
}

}  // namespace hg::game
