/*
 * Contact reports become damage by matching the other object's tag against two tables, timed bites
 * for lasting contacts and single hits for new ones. Both end in takeDamage, which the deriving
 * defence supplies.
 */
#include "game/defences/contact_damage.hpp"

#include <array>

#include "game/scene_names.hpp"
#include "platform/physics/physics.hpp"

namespace hg::game {
namespace {

constexpr std::array<BiteCheck<ContactDamage>, 4> kBites{{
    {tags::FirstZombie, &ContactDamage::damageFirstZombie, &ContactDamage::_attackDelayFirstZombie},
    {tags::BossFirst, &ContactDamage::damageBossFirst, &ContactDamage::_attackDelayBossFirst},
    {tags::ArmoredThirdZombie, &ContactDamage::damageArmoredThirdZombie, &ContactDamage::_attackDelayArmoredThirdZombie},
    {tags::BossSecond, &ContactDamage::damageBossSecond, &ContactDamage::_attackDelayBossSecond},
}};

// A hit: dealt once, when the contact begins. The fourth boss's bomb has its own hook.
struct HitCheck {
    const char* tag;
    int ContactDamage::*damage;
};

constexpr std::array<HitCheck, 3> kHits{{
    {tags::BulletShotFourthZombie, &ContactDamage::damageBulletShotFourthZombie},
    {tags::BulletBossThird, &ContactDamage::damageBulletBossThird},
    {tags::BombFivsZombie, &ContactDamage::damageBombFivsZombie},
}};

}  // namespace

// With AttackDelay at 1 and a step of 0.25, four reports fill a timer from zero, and the next one
// from its own enemy type bites.
void ContactDamage::onContactContinue(const Contact& c) {
    runBites(*this, kBites, AttackDelay, c.otherTag, static_cast<float>(Physics::kStep),
             [this](int damage) { takeDamage(damage); });
}

// The first matching row ends the search, so one new contact deals at most one hit.
void ContactDamage::onContactBegin(const Contact& c) {
    for (const HitCheck& check : kHits) {
        if (c.otherTag == check.tag) {
            takeDamage(this->*check.damage);
            return;
        }
    }
    if (c.otherTag == tags::BombBossFourth) bombOfFourthBoss();
}

}  // namespace hg::game
