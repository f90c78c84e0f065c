#include "game/flow/progres_game.hpp"

#include <algorithm>

#include "game/flow/script_gaming_events.hpp"
#include "game/progress/stored_progress.hpp"
#include "platform/engine.hpp"

namespace hg::game {

namespace {

constexpr const char* kCountKey = "SaveCountKillsWholGame";

// Exact equality: a threshold fires only at the kill that lands on it.
bool onThreshold(int threshold) { return ProgresGame::countKillsWholGame == static_cast<float>(threshold); }

}  // namespace

void ProgresGame::describe(Describe<ProgresGame>& d) {
    d.FIELD(defoltCountKillsGame)
        .FIELD(countKillsWholGame)
        .FIELD(ChangeLevel_0_1_Event)
        .FIELD(ChangeLevel_1_2_Event)
        .FIELD(ChangeLevel_2_3_Event)
        .FIELD(ChangeLevel_3_4_Event)
        .FIELD(Start_1_Event)
        .FIELD(Start_2_Event)
        .FIELD(Start_3_Event)
        .FIELD(Start_4_Event)
        .HANDLER(OnDeathEnemyEvent);
}

void ProgresGame::onCreate() {
    countKillsWholGame = loadFloat(engine().store(), kCountKey, static_cast<float>(defoltCountKillsGame));
}

void ProgresGame::OnDeathEnemyEvent() {
    countKillsWholGame += 1.0f;
    storeFloat(engine().store(), kCountKey, countKillsWholGame);

    // Independent tests, each reading the count again: equal thresholds fire both, in this order.
    if (onThreshold(ScriptGamingEvents::_1_EventSpawnBossFirstStatic)) FIRE(Start_1_Event);
    if (onThreshold(ScriptGamingEvents::_2_EventSpawnFormationBossSecondStatic)) {
        FIRE(Start_2_Event);
        FIRE(ChangeLevel_1_2_Event);
    }
    if (onThreshold(ScriptGamingEvents::_3_EventSpawnBossTirdStatic)) {
        FIRE(Start_3_Event);
        FIRE(ChangeLevel_2_3_Event);
    }
    if (onThreshold(ScriptGamingEvents::_4_EventSpawnBombBossFourStatic)) {
        FIRE(Start_4_Event);
        FIRE(ChangeLevel_3_4_Event);
    }
}

void ProgresBarKills::onFrame(float) {
    GameObject* bar = scene().get(image);
    if (!bar || !bar->ui) return;
    // A bar that ends at 0 kills has been reached by any count: full, not 0/0.
    const float fill = endKills != 0 ? ProgresGame::countKillsWholGame / static_cast<float>(endKills) : 1.0f;
    bar->ui->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

}  // namespace hg::game
