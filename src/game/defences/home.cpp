#include "game/defences/home.hpp"

#include <algorithm>
#include <array>

#include "game/progress/stored_progress.hpp"
#include "game/scene_names.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

namespace {

constexpr std::array<BiteCheck<HomeAttack>, 1> kHomeOnlyBites{{
    {tags::FastSecondZombie, &HomeAttack::damageFastSeconfZombie, &HomeAttack::_attackDelayFastSeconfZombie},
}};

// The home's fall, in this order: its crash and the camera shaken by it, the game over
// with the boss penalties, the bar hidden, the run's score counted up, the gun stopped
// and hidden.
constexpr std::array<NamedCall, 7> kFall{{
    {named::CrashHome, "ApCrashHome", "ApCrashHomeEvent"},
    {named::MainCamera, "TestShakeCamera", "ActiveButtonShakeCamera"},
    {named::GameManagerWasted, "OpenCloseWasted", "OnDestroyHomeEvent"},
    {named::ProgressBarHealthHomeContaner, "ProgresBarHealthHome", "OnHideBarHealthHome"},
    {named::GameManagerScore, "ScoreInWasted", "ShowScoreInEasted"},
    {named::Spawner, "SpawnBullets", "StopSpawnBullet"},
    {named::GameManagerKiller, "KillerOutSideCavera", "KillerOut"},
}};

}  // namespace

void HomeAttack::describe(Describe<Self>& d) {
    d.FIELD(defoltHealth).FIELD(health).FIELD(_healthNow).FIELD(fallen);
    describeShared(d);
    d.FIELD(damageFastSeconfZombie)
        .FIELD(_attackDelayFastSeconfZombie)
        .FIELD(Ruin)
        .HANDLER(ApHitBarrier_HomeEffect)
        .HANDLER(DeathHomeBeforeBossFour)
        .HANDLER(Reset_helthNow);
    for (const NamedCall& c : kFall) d.calls(c);
}

void HomeAttack::onFirstFrame() {
    fallen = false;
    health = loadInt(engine().store(), "SaveHealthHomeUp", defoltHealth);
    Reset_helthNow();
}

void HomeAttack::onContactContinue(const Contact& c) {
    ContactDamage::onContactContinue(c);
    runBites(*this, kHomeOnlyBites, AttackDelay, c.otherTag, static_cast<float>(Physics::kStep),
             [this](int damage) { takeDamage(damage); });
}

void HomeAttack::takeDamage(int damage) {
    // A fallen home waits for its removal at the end of the frame; nothing more happens to it.
    if (object().removing()) return;
    _healthNow -= damage;
    ProgresBarHealthHome::value = _healthNow;
    object().setAnimTrigger(triggers::Bitten);
    ApHitBarrier_HomeEffect();
}

void HomeAttack::ApHitBarrier_HomeEffect() {
    call(kHitSound);
    if (_healthNow > 0) return;
    fall();
}

void HomeAttack::DeathHomeBeforeBossFour() { fall(); }

void HomeAttack::Reset_helthNow() {
    _healthNow = health;
    ProgresBarHealthHome::value = health;
}

void HomeAttack::fall() {
    // The run ends once: a second fall in the same frame would charge the boss penalties twice.
    if (object().removing()) return;
    fallen = true;
    // The ruin takes the home's place at once, so no frame shows the field without either.
    if (GameObject* ruin = scene().instantiate(Ruin, object().position())) ruin->setAnimTrigger(triggers::Collapse);
    for (const NamedCall& c : kFall) call(c);
    Reset_helthNow();
    object().remove();
}

void SpawnHome::OnSpawnHomeEvent() {
    const GameObject* at = scene().get(SpawnPosition);
    scene().instantiate(Home, at ? at->position() : object().position());
    FIRE(ShowBarHealthHomeEvent);
}

void ProgresBarHealthHome::onFrame(float /*dt*/) {
    GameObject* bar = scene().get(image);
    if (!bar || !bar->ui) return;
    const float full = static_cast<float>(HomeAttack::health);
    // A bar cannot be more than full or less than empty; a home without health shows empty.
    bar->ui->fillAmount = full > 0.0f ? std::clamp(static_cast<float>(value) / full, 0.0f, 1.0f) : 0.0f;
}

void ProgresBarHealthHome::OnShowBarHealthHome() { object().setActive(true); }

void ProgresBarHealthHome::OnHideBarHealthHome() { object().setActive(false); }

}  // namespace hg::game
