#include "game/economy/score_in_wasted.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/economy/score_in_game.hpp"
#include "game/progress/stored_progress.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

void ScoreInWasted::onFirstFrame() {
    loadIntIfStored(engine().store(), "SaveHighScoreInWasted", highScoreInWasted);
    newHughScore = highScoreInWasted;
}

void ScoreInWasted::ShowScoreInEasted() {
    // Stored at once, before the count-up: a run that ends here still keeps its record.
    keepBest(ScoreInGame::scoreInWasted);
    start(countUpOnceShown());
}

Routine ScoreInWasted::countUpOnceShown() {
    // The count-up is there to be watched: it waits for its screen. The score is
    // taken when the screen opens, so kills landing in the meantime count on the
    // screen as they do on the run's own score.
    for (;;) {
        const GameObject* text = scene().get(TextScore);
        if (!text || text->activeInHierarchy()) break;
        co_await nextFrame();
    }
    const int earned = ScoreInGame::scoreInWasted;
    keepBest(earned);
    // The best stands from the moment the screen opens; only the run's score counts up.
    showNumber(scene(), TextHighScore, highScoreInWasted);
    SetProgres(static_cast<float>(earned), 0.0f);
}

void ScoreInWasted::keepBest(int earned) {
    if (earned <= highScoreInWasted) return;
    highScoreInWasted = earned;
    storeInt(engine().store(), "SaveHighScoreInWasted", highScoreInWasted);
}

void ScoreInWasted::SetProgres(float value, float maxValue) {
    // The fraction of the way from minTime to maxTime. Against a maxValue of 0 a
    // positive value is full and a negative one empty; 0 of 0 has no duration at all.
    float f;
    if (maxValue != 0.0f)
        f = std::clamp(value / maxValue, 0.0f, 1.0f);
    else if (value != 0.0f)
        f = value > 0.0f ? 1.0f : 0.0f;
    else
        f = std::nanf("");
    start(LerpValue(0.0f, value, minTime + (maxTime - minTime) * f));
}

Routine ScoreInWasted::LerpValue(float startValue, float endValue, float duractional) {
    float elapsed = 0.0f;
    double last = engine().gameTime();
    // Once per frame on game time: a pause holds the count where it is. An undefined
    // duration fails the comparison and goes straight to the final value.
    while (elapsed < duractional) {
        showNumber(scene(), TextScore, static_cast<int>(startValue + (endValue - startValue) * (elapsed / duractional)));
        co_await nextFrame();
        elapsed += static_cast<float>(engine().gameTime() - last);
        last = engine().gameTime();
    }
    showNumber(scene(), TextScore, static_cast<int>(endValue));
    showNumber(scene(), TextHighScore, highScoreInWasted);
    if (newHughScore < highScoreInWasted) FIRE(SpawnSealEvent);
}

}  // namespace hg::game
