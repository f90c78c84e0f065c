/*
 * Books each kill into class-wide totals and shows the run score. A death handler passes its
 * reward to bookKill, which adds it in full to the run score and the earned score, and a divided
 * share of it to the banked score. The totals are static and outlive a scene, so the start of a
 * run clears the first two, while ScoreInUp loads the third and has to do so before a kill is
 * booked. The run-score doubling and the point that coins fly to are set here as well.
 */
#include "game/economy/score_in_game.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/progress/stored_progress.hpp"
#include "game/world_place.hpp"
#include "platform/engine.hpp"

namespace hg::game {

namespace {

constexpr const char* kBankedKey = "SaveScoreInUp";

// The banked share of one kill, in single precision, truncated toward zero; nothing
// carries over to the next kill. A divisor of 0 or below banks nothing.
int bankedShare(int reward, float divisor) {
    // The negated test also turns away a NaN divisor. With a divisor of 10, a reward of 25 banks
    // 2, and two such kills bank 4, not 5.
    if (!(divisor > 0.0f)) return 0;
    const float share = std::trunc(static_cast<float>(reward) / divisor);
    // A divisor below 1 enlarges the reward, so the share can leave the int range. The clamp works
    // in double because float cannot hold 2147483647 exactly.
    return static_cast<int>(std::clamp(static_cast<double>(share), -2147483648.0, 2147483647.0));
}

}  // namespace

void showNumber(Scene& scene, ObjectRef text, int value) {
    GameObject* label = scene.get(text);
    if (label && label->ui) label->ui->text = std::to_string(value);
}

int saturatedSum(int a, int b) {
    // Added in 64 bits, where two ints cannot overflow, then clamped: 2147483647 + 1 stays
    // 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max()));
}

void ScoreInGame::describe(Describe<ScoreInGame>& d) {
    d.FIELD(scoreInGame)
        .FIELD(scoreInWasted)
        .FIELD(scoreInUp)
        .FIELD(TextScoreInGame)
        .FIELD(devideScoreForUp)
        .FIELD(coefFirstZombie)
        .FIELD(coefFastSecondZombie)
        .FIELD(coefBossFirst)
        .FIELD(coefArmoredThirdZombie)
        .FIELD(coefBossSecond)
        .FIELD(coefShotFourthZombie)
        .FIELD(coefBossThird)
        .FIELD(coefBombFivsZombie)
        .FIELD(coefBombBossFourth)
        .HANDLER(OnDeathFirstZombieEvent)
        .HANDLER(OnDeathArmoredThirdZombieEvent)
        .HANDLER(OnDeathFastSecondZombieEvent)
        .HANDLER(OnDeathShotFourthZombieEvent)
        .HANDLER(OnDeathBombFivsZombieEvent)
        .HANDLER(OnDeathBossFirstEvent)
        .HANDLER(OnDeathBossSecondEvent)
        .HANDLER(OnDeathBossThirdEvent)
        .HANDLER(OnDeathBombBossFourthEvent)
        .HANDLER(ResetScoreInGame)
        .HANDLER(OnShowScoreInGameAgain);
}

// Every load of the game scene starts a run; the banked score carries on.
void ScoreInGame::onFirstFrame() { ResetScoreInGame(); }

void ScoreInGame::onFrame(float) { showScore(); }

void ScoreInGame::OnDeathFirstZombieEvent() { bookKill(coefFirstZombie); }
void ScoreInGame::OnDeathArmoredThirdZombieEvent() { bookKill(coefArmoredThirdZombie); }
void ScoreInGame::OnDeathFastSecondZombieEvent() { bookKill(coefFastSecondZombie); }
void ScoreInGame::OnDeathShotFourthZombieEvent() { bookKill(coefShotFourthZombie); }
void ScoreInGame::OnDeathBombFivsZombieEvent() { bookKill(coefBombFivsZombie); }
void ScoreInGame::OnDeathBossFirstEvent() { bookKill(coefBossFirst); }
void ScoreInGame::OnDeathBossSecondEvent() { bookKill(coefBossSecond); }
void ScoreInGame::OnDeathBossThirdEvent() { bookKill(coefBossThird); }
void ScoreInGame::OnDeathBombBossFourthEvent() { bookKill(coefBombBossFourth); }

void ScoreInGame::ResetScoreInGame() {
    scoreInGame = 0;
    scoreInWasted = 0;
    showScore();
}

void ScoreInGame::OnShowScoreInGameAgain() { showScore(); }

void ScoreInGame::bookKill(int reward) {
    scoreInGame = saturatedSum(scoreInGame, reward);
    showScore();
    scoreInWasted = saturatedSum(scoreInWasted, reward);
    scoreInUp = saturatedSum(scoreInUp, bankedShare(reward, devideScoreForUp));
    // Written at every kill, so a run that is cut short keeps what it banked. The other two totals
    // live in memory only.
    storeInt(engine().store(), kBankedKey, scoreInUp);
}

void ScoreInGame::showScore() { showNumber(scene(), TextScoreInGame, scoreInGame); }

void ScoreInUp::onFirstFrame() { ScoreInGame::scoreInUp = loadInt(engine().store(), kBankedKey, 0); }

void ScoreInUp::SowCountScorelAgainEvent() { showNumber(scene(), TextUpScore, ScoreInGame::scoreInUp); }

void ADSx2ScoreInGame::onFirstFrame() {
    // The flag is static: without this line, a doubling used in one run would keep the offer
    // hidden in the next.
    boolUsedThisRun = false;
    showOffer();
}

void ADSx2ScoreInGame::ActivateButtonADSx2() {
    // Once a run: five ads in a row made 330 into 10,560, and more would run out of range.
    if (boolUsedThisRun) return;
    boolUsedThisRun = true;
    // Nothing here writes the score text; ScoreInGame::onFrame picks the new total up.
    ScoreInGame::scoreInGame = saturatedSum(ScoreInGame::scoreInGame, ScoreInGame::scoreInGame);
    // Has to follow the change of the flag, which decides whether the button shows.
    showOffer();
}

void ADSx2ScoreInGame::showOffer() {
    if (GameObject* button = scene().get(ButtonADSx2)) button->setActive(!boolUsedThisRun);
}

// A UI text hangs on the screen: its point in the world is the centre of its rect.
void PositionTextScore::onFirstFrame() {
    const Vec2 p = worldPlace(engine(), object());
    // The gap shifts the point along y only. A text that moves later does not take the point with
    // it.
    textScorePosition = {p.x, p.y + addGapPosition};
}

}  // namespace hg::game
