#pragma once
// Score: the three class-wide totals every kill feeds (run score, earned score,
// banked score), the banked score's loading, the run-score doubling reward and the
// point on screen that collected coins fly to.
#include "platform/core/behaviour.hpp"
#include "platform/base/math.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// Totals (scores, crystals) stop at the ends of the 32-bit range instead of wrapping
// to the other sign.
int saturatedSum(int a, int b);

// Writes a whole number into a UI text; a missing object or one without UI is left alone.
void showNumber(Scene& scene, ObjectRef text, int value);

class ScoreInGame final : public Behaviour {
    HG_BEHAVIOUR(ScoreInGame);
    static void describe(Describe<ScoreInGame>& d);

    static inline int scoreInGame = 0;    // run score: shown, spent on weapons, doubled
    static inline int scoreInWasted = 0;  // earned score of the run: never spent or doubled
    static inline int scoreInUp = 0;      // banked score, kept across runs: spent in the shop
    ObjectRef TextScoreInGame;
    float devideScoreForUp = 0.0f;  // a kill banks its reward divided by this, truncated
    int coefFirstZombie = 0;
    int coefFastSecondZombie = 0;
    int coefBossFirst = 0;
    int coefArmoredThirdZombie = 0;
    int coefBossSecond = 0;
    int coefShotFourthZombie = 0;
    int coefBossThird = 0;
    int coefBombFivsZombie = 0;
    int coefBombBossFourth = 0;

    void onFirstFrame() override;
    // The run score on screen follows every change made anywhere within a frame.
    void onFrame(float dt) override;

    void OnDeathFirstZombieEvent();
    void OnDeathArmoredThirdZombieEvent();
    void OnDeathFastSecondZombieEvent();
    void OnDeathShotFourthZombieEvent();
    void OnDeathBombFivsZombieEvent();
    void OnDeathBossFirstEvent();
    void OnDeathBossSecondEvent();
    void OnDeathBossThirdEvent();
    void OnDeathBombBossFourthEvent();

    void ResetScoreInGame();
    void OnShowScoreInGameAgain();

private:
    void bookKill(int reward);
    void showScore();
};

// Loads the banked score. It must be in the scene before play can produce a kill:
// every kill stores the banked score in memory over the stored one.
class ScoreInUp final : public Behaviour {
    HG_BEHAVIOUR(ScoreInUp);
    static void describe(Describe<ScoreInUp>& d) { d.FIELD(TextUpScore).HANDLER(SowCountScorelAgainEvent); }

    ObjectRef TextUpScore;  // the banked score in the upgrade shop

    void onFirstFrame() override;
    void SowCountScorelAgainEvent();
};

// The multiply-score reward: doubles the run score only, once a run. The button
// that offers it goes once it has been used, until the next run.
class ADSx2ScoreInGame final : public Behaviour {
    HG_BEHAVIOUR(ADSx2ScoreInGame);
    static void describe(Describe<ADSx2ScoreInGame>& d) {
        d.FIELD(ButtonADSx2).field("boolUsedThisRun", &boolUsedThisRun).HANDLER(ActivateButtonADSx2);
    }

    ObjectRef ButtonADSx2;                       // the offer; hidden once used
    static inline bool boolUsedThisRun = false;  // the doubling of this run is spent

    // Every load of the game scene starts a run, with its doubling to come.
    void onFirstFrame() override;
    void ActivateButtonADSx2();

private:
    void showOffer();
};

// Sits on the score text and publishes, once, the world point coins fly to.
class PositionTextScore final : public Behaviour {
    HG_BEHAVIOUR(PositionTextScore);
    static void describe(Describe<PositionTextScore>& d) { d.FIELD(textScorePosition).FIELD(addGapPosition); }

    static inline Vec2 textScorePosition{};
    float addGapPosition = 0.0f;

    void onFirstFrame() override;
};

}  // namespace hg::game
