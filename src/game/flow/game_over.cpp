/*
 * Takes a run from the fall of the home to the game-over screen. The fall charges and stores the
 * penalties for bosses left alive at once, while a routine waits out the delay, fires the ad event
 * and opens the screen. Both screen buttons hide it again and sweep three kinds of enemy off the
 * field. The seal is a separate behaviour that copies its screen's visibility every frame.
 */
#include "game/flow/game_over.hpp"

#include <string>

#include "game/flow/progres_game.hpp"
#include "game/flow/script_gaming_events.hpp"
#include "game/progress/stored_progress.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

namespace {

// The time the field keeps playing after the home falls, before the screen opens.
constexpr double kWastedDelay = 1.5;

// Pointers rather than values, because ScriptGamingEvents rewrites these statics in each onCreate
// and the charge must read them as they stand at game over.
struct BossPenalty {
    const bool* killed;
    const int* penalty;
};

// In the order the penalties are charged.
const BossPenalty kBossPenalties[] = {
    {&ScriptGamingEvents::boolDeathBossFirst, &ScriptGamingEvents::minusScoreBossFirstStatic},
    {&ScriptGamingEvents::boolDeathBossSecond, &ScriptGamingEvents::minusScoreBossSecondStatic},
    {&ScriptGamingEvents::boolDeathBossThird, &ScriptGamingEvents::minusScoreBossThirdStatic},
    {&ScriptGamingEvents::boolDeathBombBossFour, &ScriptGamingEvents::minusScoreBombBossFourStatic},
};

void setActive(Scene& scene, ObjectRef ref, bool on) {
    if (GameObject* o = scene.get(ref)) o->setActive(on);
}

}  // namespace

void OpenCloseWasted::OnDestroyHomeEvent() {
    start(wasted());
    chargeBossesLeftAlive();
}

Routine OpenCloseWasted::wasted() {
    co_await wait(kWastedDelay);
    FIRE(ShowBetwinADSEvent);
    show(true);
}

void OpenCloseWasted::chargeBossesLeftAlive() {
    long long taken = 0;
    for (const BossPenalty& boss : kBossPenalties) {
        if (*boss.killed) continue;
        // With a count of 120 and penalties of 20 and 30 due, the count goes to 100, then 70, and
        // taken ends at 50. A count pushed back below a boss threshold can land on it again, which
        // fires that event once more.
        ProgresGame::countKillsWholGame -= static_cast<float>(*boss.penalty);
        storeFloat(engine().store(), "SaveCountKillsWholGame", ProgresGame::countKillsWholGame);
        taken += *boss.penalty;
    }
    // The screen says what was taken back and why, so the kill bar's drop is no mystery.
    GameObject* text = scene().get(TextPenalty);
    // The penalties are already stored here, so a missing label loses only the message. When
    // nothing was taken, the empty message clears any earlier text.
    if (!text || !text->ui) return;
    std::string message;
    if (taken > 0) {
        message = penaltyMessage;
        if (const auto at = message.find("{kills}"); at != std::string::npos)
            message.replace(at, 7, std::to_string(taken));
    }
    text->ui->text = message;
}

void OpenCloseWasted::ActiveteButtinGoToUP() {
    show(false);
    DestroyAllFirstZombie();
    DestroyAllFastSecondZombie();
    DestroyAllBossFirst();
}

void OpenCloseWasted::ActiveteButtinContinue() {
    DestroyAllFirstZombie();
    DestroyAllFastSecondZombie();
    DestroyAllBossFirst();
    show(false);
}

// Collects references first and removes in a second pass, so nothing is removed while the tag's
// objects are being walked. Each reference is looked up again, which skips an object that has gone
// in the meantime.
void OpenCloseWasted::sweep(const char* tag, std::vector<ObjectRef>& scratch) {
    scratch.clear();
    for (GameObject* o : scene().withTag(tag)) scratch.push_back(ObjectRef{o->handle()});
    for (ObjectRef r : scratch)
        if (GameObject* o = scene().get(r)) o->remove();
}

void OpenCloseWasted::show(bool on) {
    boolOpenWasted = on;
    setActive(scene(), Wasted, on);
}

void SpawnSeal::SealEvent() {
    const GameObject* templ = scene().get(Seal);
    if (!templ) return;
    GameObject* seal = scene().instantiate(Seal, templ->position());
    if (!seal) return;
    newSeal.handle = seal->handle();
    // The seal stands where the screen's seal point is.
    if (const GameObject* at = scene().get(SpawnPosition)) {
        seal->setPosition(at->position());
        if (seal->ui && at->ui) {
            seal->ui->anchor = at->ui->anchor;
            seal->ui->position = at->ui->position;
        }
    }
    // Set at once, so a seal made during the delay before the screen opens starts hidden; onFrame
    // shows it later.
    seal->setActive(scene().get(PerentWasted) && scene().get(PerentWasted)->activeInHierarchy());
}

void SpawnSeal::onFrame(float /*dt*/) {
    GameObject* seal = scene().get(newSeal);
    if (!seal) return;
    const GameObject* screen = scene().get(PerentWasted);
    const bool shown = screen && screen->activeInHierarchy();
    if (seal->activeSelf() != shown) seal->setActive(shown);
}

void TestWastedImage::ActiveButtonOn() { setActive(scene(), wested, true); }

void TestWastedImage::ActiveButtonOff() { setActive(scene(), wested, false); }

}  // namespace hg::game
