#pragma once
// The game-over score: the run's earned score counting up once the game-over screen
// shows, the best score, and the new-record seal when the run beat the best the
// scene started with.
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class ScoreInWasted final : public Behaviour {
    HG_BEHAVIOUR(ScoreInWasted);

    ObjectRef TextHighScore;
    ObjectRef TextScore;
    float minTime = 0.5f;  // shortest count-up, seconds
    float maxTime = 2.0f;  // longest count-up, seconds
    int highScoreInWasted = 0;
    int newHughScore = 0;  // the best as it was when the scene started
    Event SpawnSealEvent;  // after the count-up, when the best rose in this scene

    void onFirstFrame() override;
    void ShowScoreInEasted();
    // Counts up from 0 to value; maxValue sets where the duration lies between minTime and maxTime.
    void SetProgres(float value, float maxValue);

    static void describe(Describe<Self>& d) {
        d.FIELD(TextHighScore)
            .FIELD(TextScore)
            .FIELD(minTime)
            .FIELD(maxTime)
            .FIELD(highScoreInWasted)
            .FIELD(newHughScore)
            .FIELD(SpawnSealEvent)
            .HANDLER(ShowScoreInEasted);
    }

private:
    Routine countUpOnceShown();
    void keepBest(int earned);
    Routine LerpValue(float startValue, float endValue, float duractional);
};

}  // namespace hg::game
