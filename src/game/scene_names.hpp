#pragma once
// Every scene-object name, contact tag and animation name the game's code uses,
// spelled once and byte for byte as the scenes spell them, one constant a line.
// Scene data is the other half of each name: the loader checks every named call
// against it, and a test reads this file and finds each name in the game's scenes,
// so a name that drifts fails at once instead of matching nothing.
namespace hg::game {

// Named scene objects, looked up at the moment of a call.
namespace named {
inline constexpr const char* GameManagerScore = "GameManagerScore";
inline constexpr const char* GameManagerProgresGame = "GameManagerProgresGame";
inline constexpr const char* GameManagerEventController = "GameManagerEventController";
inline constexpr const char* GameManagerWasted = "GameManagerWasted";
inline constexpr const char* GameManagerKiller = "GameManagerKiller";
inline constexpr const char* Spawner = "Spawner";
inline constexpr const char* ProgressBarHealthHomeContaner = "ProgressBarHealthHomeContaner";
inline constexpr const char* APeffectDamageZombie = "APeffectDamageZombie";
inline constexpr const char* ApBarrierHome = "ApBarrier+Home";
inline constexpr const char* CrashHome = "CrashHome";
inline constexpr const char* CrashBarrier = "CrashBarrier";
inline constexpr const char* MainCamera = "Main Camera";
inline constexpr const char* SpawnRightTower = "SpawnRightTower";
inline constexpr const char* SpawnLeftTower = "SpawnLeftTower";
inline constexpr const char* ButtonActivateTowerRigft = "ButtonActivateTowerRigft";
inline constexpr const char* ButtonActivateTowerLeft = "ButtonActivateTowerLeft";
inline constexpr const char* GameManagerCristal = "GameManagerCristal";
inline constexpr const char* TextCristal = "TextCristal";
inline constexpr const char* ApStartBossZombieeffect = "ApStartBossZombieeffect";
inline constexpr const char* ForHelthBarBoss = "ForHelthBarBoss";
}  // namespace named

// Contact tags: what a touching object is.
namespace tags {
inline constexpr const char* Home = "Home";
inline constexpr const char* Barrier = "Barrier";
inline constexpr const char* Bullet = "Bullet";
inline constexpr const char* Cliner = "Cliner";
inline constexpr const char* Tower = "Tower";
inline constexpr const char* Missile = "Missile";
inline constexpr const char* Poison = "Poison";
inline constexpr const char* LastChance = "LastChance";
inline constexpr const char* FirstZombie = "FirstZombie";
inline constexpr const char* FastSecondZombie = "FastSecondZombie";
inline constexpr const char* ArmoredThirdZombie = "ArmoredThirdZombie";
inline constexpr const char* ShotFourthZombie = "ShotFourthZombie";
inline constexpr const char* BombFivsZombie = "BombFivsZombie";
inline constexpr const char* BossFirst = "BossFirst";
inline constexpr const char* BossSecond = "BossSecond";
inline constexpr const char* BossThird = "BossThird";
inline constexpr const char* BombBossFourth = "BombBossFourth";
inline constexpr const char* BulletShotFourthZombie = "BulletShotFourthZombie";
inline constexpr const char* BulletBossThird = "BulletBossThird";
}  // namespace tags

// Animation names the code sets (triggers, flags, played animations); the animator
// of the object they are set on says in scene data what each shows.
namespace triggers {
inline constexpr const char* StartTakeDamage = "StartTakeDamage";
inline constexpr const char* StartMove = "StartMove";
inline constexpr const char* StartDeath = "StartDeath";
inline constexpr const char* AtackTrigger = "AtackTrigger";
inline constexpr const char* RunTrigger = "RunTrigger";
inline constexpr const char* DeathTrigger = "DeathTrigger";
inline constexpr const char* StartJumpTrigger = "StartJumpTrigger";
inline constexpr const char* StartRunTrigger = "StartRunTrigger";
inline constexpr const char* StartAtackTrigger = "StartAtackTrigger";
inline constexpr const char* StartDeathTrigger = "StartDeathTrigger";
inline constexpr const char* ExplosionTrigger = "ExplosionTrigger";
inline constexpr const char* ShakeBarrier = "ShakeBarrier";
inline constexpr const char* BreakBarrier = "BreakBarrier";
inline constexpr const char* Bitten = "Bitten";
inline constexpr const char* Collapse = "Collapse";
inline constexpr const char* KilerAnimator = "KilerAnimator";
inline constexpr const char* ShotBulletAnimator = "ShotBulletAnimator";
inline constexpr const char* animationInvisible = "animationInvisible";
inline constexpr const char* StartRanTrigger = "StartRanTrigger";
inline constexpr const char* Poisoned = "Poisoned";
inline constexpr const char* BannerIn = "BannerIn";
}  // namespace triggers

}  // namespace hg::game
