#pragma once
// Every scene-object name and contact tag the game's code uses, spelled once and
// byte for byte as the scenes spell them. Scene data is the other half of each name:
// the loader checks every named call against it, so a name that drifts fails at load.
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

}  // namespace hg::game
