// The walkers: one body plan, with each kind's own build and gear.
#include "game/presentation/figures.hpp"

#include "game/presentation/figure_kit.hpp"

namespace hg::game {
namespace {

using namespace figure;

// The factor 0.7 stops the blend short of the second tone: a seed of 1 gives a red of 0.5 + 0.7 *
// 0.12 = 0.584.
Color zombieSkin(float seed) { return mix({0.5f, 0.72f, 0.36f, 1}, {0.62f, 0.68f, 0.5f, 1}, seed * 0.7f); }

// ---- the walkers: one body plan, with each kind's own build and gear ------------------

// The four bosses share the walkers' body plan, broader, with a silhouette each: the
// brute with its brood of jumpers, the plated juggernaut, the gunner with its cannon
// arm, and the walking bomb.
enum class Walker { Basic, Armored, Fast, Bomber, Shooter, BossFirst, BossSecond, BossThird, BossBomb };

// Depends on the order of the enumerators: a new ordinary kind must be declared before BossFirst,
// a new boss after it.
bool isBoss(Walker w) { return w >= Walker::BossFirst; }

// Proportions in the figure's own units, where the feet stand near y = -0.43. The hips, shoulders
// and hands are placed from `girth`, so a wider torso moves the limbs outwards with it.
struct Build {
    float girth;   // torso half-width
    // Scales how high the feet lift, 0.06 * stride at full swing: 0.096 for the fast walker, 0.024
    // for the second boss.
    float stride;  // leg swing
    float headY;
    float headR;
    Color eye;
};

// The switch has no default label, so a compiler that checks enum switches can point out a new
// kind that has no build yet.
Build buildOf(Walker w) {
    switch (w) {
        case Walker::Armored: return {0.19f, 0.8f, 0.29f, 0.16f, {1.0f, 0.85f, 0.3f, 1}};
        case Walker::Fast: return {0.14f, 1.6f, 0.26f, 0.15f, {1.0f, 0.2f, 0.15f, 1}};
        case Walker::Bomber: return {0.23f, 0.6f, 0.3f, 0.15f, {1.0f, 0.9f, 0.4f, 1}};
        case Walker::Shooter: return {0.17f, 1.0f, 0.29f, 0.16f, {1.0f, 0.95f, 0.5f, 1}};
        case Walker::BossFirst: return {0.3f, 0.5f, 0.27f, 0.14f, {1.0f, 0.35f, 0.1f, 1}};
        case Walker::BossSecond: return {0.33f, 0.4f, 0.28f, 0.135f, {0.45f, 0.95f, 1.0f, 1}};
        case Walker::BossThird: return {0.27f, 0.6f, 0.28f, 0.14f, {1.0f, 0.3f, 0.9f, 1}};
        case Walker::BossBomb: return {0.31f, 0.45f, 0.3f, 0.13f, {1.0f, 0.9f, 0.3f, 1}};
        case Walker::Basic: break;
    }
    // The basic build, also the answer for a value that matches no case. The shooter has the same
    // numbers and differs only in its arms and gear.
    return {0.17f, 1.0f, 0.29f, 0.16f, {1.0f, 0.95f, 0.5f, 1}};
}

// Each size and offset is a fraction of `r`, so one drawing serves radii from 0.13 to 0.16. The
// hair and the scar depend on the seed alone, so a walker keeps its face from frame to frame. The
// headgear in walker() repeats some of these offsets and has to follow changes made here.
void head(Canvas& c, Vec2 at, float r, Color skin, Color eye, const Look& l, bool angry) {
    c.circle(at, r, skin);
    c.ellipse({at.x - r * 0.3f, at.y - r * 0.2f}, {r * 0.45f, r * 0.35f}, withAlpha(shade(skin, 0.85f), 0.6f));
    for (int side = -1; side <= 1; side += 2) {
        const float sx = static_cast<float>(side);
        const Vec2 e{at.x + sx * r * 0.37f, at.y + r * 0.12f};
        c.ellipse(e, {r * 0.28f, r * 0.25f}, {0.14f, 0.17f, 0.1f, 1});
        // Eyes glow and look down the field, at the player.
        c.circle({e.x, e.y - r * 0.06f}, r * 0.13f, eye);
        if (angry) c.line({e.x - sx * r * 0.3f, e.y + r * 0.4f}, {e.x + sx * r * 0.25f, e.y + r * 0.22f}, r * 0.12f, kDark);
    }
    const Vec2 m{at.x, at.y - r * 0.5f};
    c.ellipse(m, {r * 0.38f, r * 0.17f}, {0.28f, 0.05f, 0.06f, 1});
    c.rect({m.x - r * 0.14f, m.y + r * 0.08f}, {r * 0.06f, r * 0.06f}, {0.95f, 0.92f, 0.8f, 1});
    c.rect({m.x + r * 0.12f, m.y + r * 0.08f}, {r * 0.06f, r * 0.05f}, {0.95f, 0.92f, 0.8f, 1});
    // Tufts of hair and, on some, a stitched scar.
    for (int i = 0; i < 3; ++i) {
        // The tufts stand left, centre and right, each shifted by its own hash. The index picks
        // the draw: this function uses 0-2 and 7-9, the torn hem 3-5, the stain 11-13 and the
        // head's offset 20. A new random detail needs an index of its own, or it will vary in step
        // with an old one.
        const float x = at.x + (static_cast<float>(i) - 1.0f) * r * 0.45f + (hash(l.seed, i) - 0.5f) * r * 0.2f;
        c.triangle({x - r * 0.18f, at.y + r * 0.82f}, {x + r * 0.18f, at.y + r * 0.82f},
                   {x + (hash(l.seed, i + 7) - 0.5f) * r * 0.5f, at.y + r * 1.18f}, {0.2f, 0.22f, 0.15f, 1});
    }
    // The seed also sets the usual skin tone, so scarred walkers with that skin are the ones
    // blended more than 35% towards the second tone.
    if (l.seed > 0.5f) {
        const Vec2 s0{at.x + r * 0.35f, at.y - r * 0.15f};
        const Vec2 s1{at.x + r * 0.75f, at.y + r * 0.2f};
        c.line(s0, s1, r * 0.07f, {0.2f, 0.25f, 0.15f, 1});
        for (int i = 1; i < 4; ++i) {
            // Stitches cross the scar at a quarter, half and three quarters of its length, leaving
            // both ends free.
            const Vec2 p = s0 + (s1 - s0) * (static_cast<float>(i) / 4.0f);
            c.line({p.x - r * 0.08f, p.y + r * 0.08f}, {p.x + r * 0.08f, p.y - r * 0.08f}, r * 0.05f, {0.2f, 0.25f, 0.15f, 1});
        }
    }
}

// Bone spikes along both shoulders, `count` a side.
void shoulderSpikes(Canvas& c, float halfWidth, float shoulderY, int count, float height) {
    for (int side = -1; side <= 1; side += 2) {
        const float sx = static_cast<float>(side);
        for (int k = 0; k < count; ++k) {
            // Counts inwards from the shoulder's edge: with a half-width of 0.3 and two spikes a
            // side, they stand at 0.27 and 0.19. The factor `sx` mirrors the row and leans the
            // tips outwards.
            const float x = sx * (halfWidth - 0.03f - static_cast<float>(k) * 0.08f);
            // The base already sits 0.04 above the shoulder line, so `height` must exceed that for
            // a spike to point up; 0.15 gives one 0.11 tall.
            c.triangle({x - 0.035f, shoulderY + 0.04f}, {x + 0.035f, shoulderY + 0.04f}, {x + sx * 0.03f, shoulderY + height},
                       {0.92f, 0.88f, 0.75f, 1});
        }
    }
}

// Paints from back to front: legs, arms behind the body, torso, gear, arms in front, weapons,
// head, headgear. Later shapes cover earlier ones, so moving a block changes what hides what. The
// whole pose is computed from `l` on each call and nothing is kept between calls, so the same
// inputs give the same picture.
void walker(Canvas& c, Color color, const Look& l, Walker kind) {
    const Build b = buildOf(kind);
    const bool boss = isBoss(kind);
    // A boss keeps three quarters of its tint in the skin, the fast walker has one fixed pale tone
    // whatever its seed, and the others take theirs from the seed.
    const Color skin = boss ? mix(color, zombieSkin(l.seed), 0.25f) : kind == Walker::Fast ? Color{0.72f, 0.76f, 0.58f, 1}
                                                                                          : zombieSkin(l.seed);
    // A boss's skin already carries the tint, so its shirt is shaded to stand apart from it.
    const Color shirt = boss ? shade(color, 0.7f) : color;
    // Only a quarter of the tint survives here, so the legs stay muted whatever the shirt's
    // colour.
    const Color trousers = shade(mix(color, {0.25f, 0.25f, 0.35f, 1}, 0.75f), 0.8f);
    // Runs from -1 to 1 and is scaled by `l.moving`, so at 0 the feet, the arms and the bob below
    // all come to rest.
    const float swing = std::sin(l.walk) * l.moving;
    // The absolute value makes the body rise twice per walk cycle: highest when the swing passes
    // zero with both feet down, lowest when a foot is fully lifted.
    const float bob = std::abs(std::cos(l.walk)) * 0.015f * l.moving;
    // The attack: a lunge towards the home with the arms up, once a cycle while it lasts.
    const float lunge = l.attack >= 0.0f ? 0.5f - 0.5f * std::cos(2.0f * kPi * l.attack / kAttackCycle) : 0.0f;
    // Falls in a straight line from 1 at the shot to 0 after 0.15; at 0.05 it is about 0.67. A
    // negative `l.shot` gives no recoil.
    const float recoil = l.shot >= 0.0f && l.shot < 0.15f ? 1.0f - l.shot / 0.15f : 0.0f;
    // Has to stay a named local: the offset applies while `pose` lives, which is to the end of the
    // function, so the legs, gear and head all move together. A full lunge shifts the figure down
    // by 0.06, a fresh shot up by 0.03.
    Scoped pose(c, Affine::translate({0.0f, -0.06f * lunge + 0.03f * recoil + bob}));

    // Legs, with the feet lifting in turn.
    const float hipY = boss ? -0.2f : -0.16f;
    for (int side = -1; side <= 1; side += 2) {
        const float sx = static_cast<float>(side);
        // The clamp lets one foot lift at a time. With a swing of 0.5 and a stride of 1 the right
        // foot rises by 0.03, while the left one gets -0.5, which becomes 0.
        const float lift = std::max(0.0f, sx * swing) * 0.06f * b.stride;
        const Vec2 hip{sx * b.girth * 0.55f, hipY};
        const Vec2 foot{sx * (b.girth * 0.6f + 0.02f), -0.43f + lift};
        c.capsule(hip, foot, boss ? 0.16f : 0.1f, trousers);
        c.ellipse({foot.x + sx * 0.015f, foot.y - 0.02f}, {boss ? 0.09f : 0.06f, 0.035f}, kDark);
    }

    const float shoulderY = 0.12f;
    const float armW = boss ? 0.16f : kind == Walker::Fast ? 0.07f : 0.085f;
    // Called once before the torso and once after it. Each kind draws its arms in just one of the
    // two passes and skips the other; drawing in both would paint them twice.
    const auto arms = [&](bool front) {
        for (int side = -1; side <= 1; side += 2) {
            const float sx = static_cast<float>(side);
            const Vec2 shoulder{sx * (b.girth + 0.005f), shoulderY};
            Vec2 hand;
            if (kind == Walker::Fast) {
                if (front) continue;  // swept back, behind the body
                // The hand moves against the foot on its own side: when the right foot lifts, the
                // right hand drops.
                hand = {sx * (b.girth + 0.13f), -0.06f - sx * swing * 0.05f};
            } else if (kind == Walker::Shooter) {
                if (!front) continue;
                // One hand on the gun held low; the other raised high, the shooter's
                // mark in a crowd, jerking down at each shot.
                hand = side < 0 ? Vec2{-0.06f, -0.1f} : Vec2{b.girth + 0.09f, 0.44f - 0.08f * recoil};
            } else {
                if (!front) continue;
                if (kind == Walker::BossThird && side > 0) continue;  // the cannon is its right arm
                // Reaching forward while walking; raised to claw during the attack.
                const Vec2 reach{sx * (b.girth + 0.1f), 0.02f - sx * swing * 0.03f};
                // The lunge blends between the two poses. With no swing the hand goes from y =
                // 0.02 to 0.3, above the shoulder at 0.12, and is at 0.16 halfway; it also draws
                // in towards the body.
                hand = {lerp(reach.x, sx * (b.girth + 0.03f), lunge), lerp(reach.y, 0.3f, lunge)};
            }
            // The midpoint keeps the arm straight; the elbow only marks where the sleeve ends and
            // the bare forearm begins.
            const Vec2 elbow = shoulder + (hand - shoulder) * 0.5f;
            c.capsule(shoulder, elbow, armW * 1.1f, shirt);
            c.capsule(elbow, hand, armW, skin);
            c.circle(hand, armW * 0.65f, shade(skin, 0.9f));
            if (boss) {
                for (int k = -1; k <= 1; ++k) {
                    // Three claws, 0.035 apart, start under the hand and point down, even while
                    // the arm is raised.
                    const Vec2 base{hand.x + static_cast<float>(k) * 0.035f, hand.y - armW * 0.45f};
                    c.triangle({base.x - 0.018f, base.y}, {base.x + 0.018f, base.y}, {base.x + sx * 0.01f, base.y - 0.07f},
                               {0.95f, 0.92f, 0.8f, 1});
                }
            }
        }
    };
    // Only the fast walker draws in this pass; the torso then covers the inner ends of its arms.
    arms(false);

    // Torso.
    const Vec2 chest{0.0f, boss ? -0.02f : -0.01f};
    // Half-extents of the torso. The gear below is mostly sized from them, so it follows each
    // kind's girth.
    const Vec2 half{b.girth, boss ? 0.2f : 0.17f};
    // The larger corner radius gives the bomber a round belly behind its bomb.
    if (kind == Walker::Bomber) {
        c.roundRect(chest, half, 0.15f, shirt);
    } else {
        c.roundRect(chest, half, 0.06f, shirt);
    }
    // Darkens the lower torso, from 25% to 85% of the way down from the centre to the hem, and
    // stays just inside the sides.
    c.rect({chest.x, chest.y - half.y * 0.55f}, {half.x * 0.98f, half.y * 0.3f}, withAlpha(shade(shirt, 0.75f), 0.5f));
    // Torn hem showing skin, and a stain.
    for (int i = 0; i < 3; ++i) {
        const float x = chest.x + (static_cast<float>(i) - 1.0f) * half.x * 0.6f + (hash(l.seed, i + 3) - 0.5f) * 0.04f;
        const float y = chest.y - half.y;
        // The tip points up into the shirt, so a skin-coloured triangle reads as a tear in the
        // hem.
        c.triangle({x - 0.035f, y}, {x + 0.035f, y}, {x, y + 0.06f}, shade(skin, 0.8f));
    }
    // Subtracting 0.3 rather than 0.5 places the stain above the middle of the chest more often
    // than below it.
    c.circle({chest.x + (hash(l.seed, 11) - 0.5f) * half.x, chest.y + (hash(l.seed, 12) - 0.3f) * half.y * 0.6f},
             0.04f + 0.03f * hash(l.seed, 13), {0.45f, 0.05f, 0.06f, 0.7f});

    // Gear worn on the torso goes on before the front arms, so that the arms pass over it. It may
    // cover the stain and the hem.
    switch (kind) {
        case Walker::Armored: {
            const Color metal = mix(kSteel, color, 0.15f);
            c.roundRect({0.0f, chest.y + 0.01f}, {half.x * 0.9f, half.y * 0.8f}, 0.04f, metal);
            c.rect({0.0f, chest.y + 0.01f}, {half.x * 0.9f, 0.012f}, shade(metal, 0.7f));
            for (int i = 0; i < 4; ++i) {
                // The index chooses the corner: odd is right and even left, the first two are the
                // upper row and the last two the lower.
                c.circle({(i % 2 ? 1.0f : -1.0f) * half.x * 0.72f, chest.y + (i < 2 ? 0.1f : -0.09f)}, 0.014f, shade(metal, 0.5f));
            }
            for (int side = -1; side <= 1; side += 2) {
                c.ellipse({static_cast<float>(side) * (half.x + 0.01f), shoulderY + 0.02f}, {0.08f, 0.06f}, shade(metal, 0.9f));
            }
            break;
        }
        case Walker::Bomber: {
            c.line({-half.x * 0.9f, 0.13f}, {half.x * 0.8f, -0.15f}, 0.035f, {0.4f, 0.25f, 0.12f, 1});
            const Vec2 bomb{0.0f, -0.02f};
            c.circle(bomb, 0.12f, {0.12f, 0.12f, 0.14f, 1});
            c.circle({bomb.x - 0.04f, bomb.y + 0.04f}, 0.03f, {0.45f, 0.45f, 0.5f, 1});
            // The light is bright for the first half of each 0.5 period and dim, not dark, for the
            // rest.
            const float blink = std::fmod(l.time, 0.5f) < 0.25f ? 1.0f : 0.25f;
            c.circle({bomb.x + 0.03f, bomb.y - 0.04f}, 0.022f, {1.0f, 0.1f, 0.05f, blink});
            const Vec2 fuseEnd{bomb.x + 0.1f, bomb.y + 0.18f};
            c.line({bomb.x + 0.05f, bomb.y + 0.1f}, fuseEnd, 0.018f, {0.5f, 0.4f, 0.3f, 1});
            // The spark's radius pulses between 0.02 and 0.06, six times per unit of time. The
            // seed shifts the phase, so bombers side by side don't flicker together.
            const float spark = 0.04f + 0.02f * std::sin(l.time * 2.0f * kPi * 6.0f + l.seed * 10.0f);
            c.polygon(star(fuseEnd, spark, spark * 0.4f, 5, l.time * 8.0f), kFlame);
            break;
        }
        case Walker::BossFirst: {
            c.line({-0.18f, 0.08f}, {-0.05f, -0.05f}, 0.015f, shade(color, 0.4f));
            c.line({0.05f, 0.1f}, {0.2f, -0.02f}, 0.015f, shade(color, 0.4f));
            shoulderSpikes(c, half.x, shoulderY, 2, 0.15f);
            // The brood sac on its belly: the jumpers it lets out stir inside.
            const float swell = 1.0f + 0.06f * std::sin(l.time * 2.0f * kPi * 1.5f + l.seed * 6.0f);
            const Vec2 sac{0.0f, chest.y - 0.05f};
            // Only the sac's outline swells; its highlight and the eyes keep their size and place.
            c.ellipse(sac, {0.15f * swell, 0.12f * swell}, {0.78f, 0.62f, 0.45f, 1});
            c.ellipse({sac.x - 0.04f, sac.y + 0.04f}, {0.05f, 0.03f}, withAlpha(kWhite, 0.35f));
            for (int i = 0; i < 3; ++i) {
                // The eyes sit 0.07 apart, and `i % 2` raises the middle one by 0.02 so they don't
                // form a straight row.
                const Vec2 e{sac.x + (static_cast<float>(i) - 1.0f) * 0.07f, sac.y - 0.02f + 0.02f * static_cast<float>(i % 2)};
                c.circle(e, 0.018f, {0.25f, 0.08f, 0.05f, 1});
                c.circle(e, 0.008f, {1.0f, 0.3f, 0.1f, 1});
            }
            break;
        }
        case Walker::BossSecond: {
            // Plated all over: breastplate, belt and great spiked pauldrons.
            const Color metal = mix(kSteel, color, 0.35f);
            c.roundRect({0.0f, chest.y + 0.02f}, {half.x * 0.95f, half.y * 0.85f}, 0.05f, metal);
            c.rect({0.0f, chest.y + 0.02f}, {0.012f, half.y * 0.8f}, shade(metal, 0.65f));
            c.rect({0.0f, chest.y - half.y * 0.7f}, {half.x, 0.035f}, shade(metal, 0.5f));
            // Integer division picks the row and the remainder the side: rivet 5 is on the right
            // in the third row, 0.08 below the chest's centre.
            for (int i = 0; i < 6; ++i)
                c.circle({(i % 2 ? 1.0f : -1.0f) * half.x * 0.75f, chest.y + 0.12f - static_cast<float>(i / 2) * 0.1f}, 0.014f,
                         shade(metal, 0.45f));
            for (int side = -1; side <= 1; side += 2) {
                const float sx = static_cast<float>(side);
                // Both the highlight and the spikes are placed from `pad`, so a pauldron moves as
                // one piece.
                const Vec2 pad{sx * (half.x + 0.02f), shoulderY + 0.03f};
                c.ellipse(pad, {0.13f, 0.09f}, shade(metal, 0.9f));
                c.ellipse({pad.x - sx * 0.03f, pad.y + 0.03f}, {0.05f, 0.025f}, withAlpha(kWhite, 0.3f));
                for (int k = 0; k < 3; ++k) {
                    const float x = pad.x + (static_cast<float>(k) - 1.0f) * 0.06f;
                    c.triangle({x - 0.025f, pad.y + 0.06f}, {x + 0.025f, pad.y + 0.06f}, {x + sx * 0.015f, pad.y + 0.16f},
                               {0.85f, 0.86f, 0.9f, 1});
                }
            }
            break;
        }
        case Walker::BossThird: {
            // A bandolier of heavy shells and the ammunition drum on its back.
            for (int side = -1; side <= 1; side += 2)
                c.circle({static_cast<float>(side) * (half.x + 0.02f), chest.y - 0.02f}, 0.06f, {0.3f, 0.3f, 0.34f, 1});
            c.line({-half.x * 0.9f, 0.14f}, {half.x * 0.8f, -0.16f}, 0.05f, {0.35f, 0.25f, 0.15f, 1});
            for (int i = 0; i < 5; ++i) {
                // The half step centres the shells in five equal parts of the strap, at 0.1, 0.3,
                // 0.5, 0.7 and 0.9.
                const float t = (static_cast<float>(i) + 0.5f) / 5.0f;
                // Interpolates between the end points of the strap drawn above; the two sets of
                // numbers must change together or the shells leave the belt.
                const Vec2 p{lerp(-half.x * 0.9f, half.x * 0.8f, t), lerp(0.14f, -0.16f, t)};
                c.roundRect(p, {0.016f, 0.03f}, 0.01f, {0.95f, 0.75f, 0.3f, 1});
            }
            break;
        }
        case Walker::BossBomb: {
            // Its body is the bomb: black iron, hazard stripes, a blinking eye and a lit fuse.
            const Vec2 bomb{0.0f, chest.y - 0.01f};
            const float r = 0.21f;
            c.circle(bomb, r, {0.1f, 0.1f, 0.12f, 1});
            for (int i = -1; i <= 1; ++i) {
                const float y = bomb.y + static_cast<float>(i) * 0.09f;
                // The half-width of the circle at the stripe's height, less 8% to stay inside the
                // edge: 0.09 from the centre it is 0.19 * 0.92, about 0.175. The max keeps the
                // square root valid if a stripe is ever moved beyond the radius.
                const float w = std::sqrt(std::max(0.0f, r * r - (y - bomb.y) * (y - bomb.y))) * 0.92f;
                c.rect({bomb.x, y}, {w, 0.018f}, i == 0 ? Color{0.95f, 0.78f, 0.1f, 1} : withAlpha(color, 0.9f));
            }
            c.ellipse({bomb.x - 0.07f, bomb.y + 0.08f}, {0.06f, 0.035f}, withAlpha(kWhite, 0.3f));
            // Uses the same 0.6 period as the lamp on the helmet, so the two flash together.
            const float blink = std::fmod(l.time, 0.6f) < 0.3f ? 1.0f : 0.2f;
            c.circle({bomb.x, bomb.y}, 0.035f, {1.0f, 0.12f, 0.05f, blink});
            c.circle({bomb.x, bomb.y}, 0.06f, {1.0f, 0.12f, 0.05f, 0.25f * blink});
            const Vec2 fuse0{bomb.x + 0.08f, bomb.y + r * 0.9f};
            const Vec2 fuseEnd{bomb.x + 0.2f, bomb.y + r + 0.12f};
            c.line(fuse0, fuseEnd, 0.022f, {0.5f, 0.4f, 0.3f, 1});
            const float spark = 0.05f + 0.025f * std::sin(l.time * 2.0f * kPi * 6.0f + l.seed * 10.0f);
            c.polygon(star(fuseEnd, spark, spark * 0.4f, 6, l.time * 8.0f), kFlame);
            break;
        }
        // The basic, fast and shooting walkers wear nothing on the torso; the last two get their
        // extras further down.
        default: break;
    }
    // The pass for every kind but the fast one, over the torso and its gear.
    arms(true);

    // Takes the place of the right arm that arms() leaves out for this kind, and is painted over
    // the torso and the left arm.
    if (kind == Walker::BossThird) {
        // The cannon arm, pointing down the field at the home, kicking up at each shot.
        const Vec2 shoulder{b.girth + 0.02f, shoulderY};
        // The recoil lifts the muzzle from -0.36 to -0.31 at the moment of the shot, on top of the
        // whole body's kick. The barrel, bands and flash are placed from this point and follow it.
        const Vec2 muzzle{b.girth + 0.06f, -0.36f + 0.05f * recoil};
        c.circle(shoulder, 0.09f, shade(color, 0.8f));
        c.line(shoulder, muzzle, 0.13f, {0.22f, 0.23f, 0.27f, 1});
        c.line({shoulder.x - 0.03f, shoulder.y - 0.05f}, {muzzle.x - 0.03f, muzzle.y + 0.06f}, 0.025f, withAlpha(kWhite, 0.2f));
        c.rect({muzzle.x, muzzle.y + 0.02f}, {0.085f, 0.03f}, kDark);
        for (int i = 1; i <= 2; ++i) {
            const Vec2 band = shoulder + (muzzle - shoulder) * (static_cast<float>(i) / 3.0f);
            c.rect(band, {0.075f, 0.015f}, color);
        }
        // The flash starts at full size and shrinks to nothing by 0.12, a little before the recoil
        // ends; at 0.06 its glow has a radius of 0.075. The lower bound matters because a negative
        // `l.shot` would make `k` larger than 1.
        if (l.shot >= 0.0f && l.shot < 0.12f) {
            const float k = 1.0f - l.shot / 0.12f;
            c.circle({muzzle.x, muzzle.y - 0.07f}, 0.15f * k, withAlpha(kFire, 0.5f));
            c.polygon(star({muzzle.x, muzzle.y - 0.07f}, 0.16f * k, 0.06f * k, 6), kFlame);
        }
    }

    if (kind == Walker::Shooter) {
        // A tube gun held low in one hand, pointing down the field at the home.
        const Vec2 top{-0.06f, 0.04f};
        const Vec2 muzzle{-0.06f, -0.32f};
        c.line(top, muzzle, 0.075f, {0.25f, 0.27f, 0.3f, 1});
        c.rect({muzzle.x, muzzle.y + 0.02f}, {0.05f, 0.025f}, kDark);
        // The gun was just painted over the hand that holds it, so the hand is drawn again on top.
        // Its position repeats the left hand's in arms(), and the two must stay equal.
        c.circle({-0.06f, -0.1f}, 0.045f, skin);
        // The same shrinking flash as the cannon's, smaller and over after 0.1.
        if (l.shot >= 0.0f && l.shot < 0.1f) {
            const float s = 1.0f - l.shot / 0.1f;
            c.circle({muzzle.x, muzzle.y - 0.05f}, 0.1f * s, withAlpha(kFire, 0.5f));
            c.polygon(star({muzzle.x, muzzle.y - 0.05f}, 0.11f * s, 0.04f * s, 5), kFlame);
        }
    }

    // A small sideways shift per seed, so heads in a crowd don't all sit dead centre. The headgear
    // is placed from `headAt` and shifts with it.
    const Vec2 headAt{(hash(l.seed, 20) - 0.5f) * 0.03f, b.headY};
    // The horns come before the head, which then covers their roots.
    if (kind == Walker::BossFirst) {
        for (int side = -1; side <= 1; side += 2) {
            const float sx = static_cast<float>(side);
            c.polygon({{headAt.x + sx * 0.07f, headAt.y + 0.08f},
                       {headAt.x + sx * 0.13f, headAt.y + 0.04f},
                       {headAt.x + sx * 0.24f, headAt.y + 0.2f},
                       {headAt.x + sx * 0.2f, headAt.y + 0.24f}},
                      {0.9f, 0.85f, 0.72f, 1});
        }
    }
    head(c, headAt, b.headR, skin, b.eye, l, boss || kind == Walker::Fast);
    if (boss) {
        // The same mouth centre that head() computes for itself; if the mouth moves there, these
        // teeth must move too.
        const Vec2 m{headAt.x, headAt.y - b.headR * 0.5f};
        for (int i = 0; i < 4; ++i) {
            // Subtracting 1.5 centres four teeth on the mouth, from -0.0375 to 0.0375.
            const float x = m.x + (static_cast<float>(i) - 1.5f) * 0.025f;
            c.triangle({x - 0.01f, m.y + 0.02f}, {x + 0.01f, m.y + 0.02f}, {x, m.y - 0.015f}, kWhite);
        }
    }
    if (kind == Walker::BossSecond) {
        // A closed helm with a glowing slit, crested like the pauldrons.
        const Color metal = mix(kSteel, color, 0.3f);
        // Covers the eyes and mouth that head() has just drawn, which is why the eye colour is
        // painted again as the slit.
        c.roundRect({headAt.x, headAt.y + b.headR * 0.1f}, {b.headR * 1.15f, b.headR * 1.1f}, b.headR * 0.5f, metal);
        c.rect({headAt.x, headAt.y + b.headR * 0.05f}, {b.headR * 0.85f, b.headR * 0.13f}, kDark);
        c.rect({headAt.x, headAt.y + b.headR * 0.05f}, {b.headR * 0.75f, b.headR * 0.06f}, b.eye);
        // The crest's base lies below the helm's top edge, 1.1 against 1.2 head radii, so it shows
        // no gap.
        c.triangle({headAt.x - 0.03f, headAt.y + b.headR * 1.1f}, {headAt.x + 0.03f, headAt.y + b.headR * 1.1f},
                   {headAt.x, headAt.y + b.headR * 1.75f}, {0.85f, 0.86f, 0.9f, 1});
    }
    // The rings reuse the eye offsets of head(), 0.37 and 0.12 of the radius, and frame the eyes
    // only while those agree. The cap comes after them and overlaps their upper rims.
    if (kind == Walker::BossThird) {
        // Targeting goggles and a red-banded cap: the one that aims.
        for (int side = -1; side <= 1; side += 2)
            c.ring({headAt.x + static_cast<float>(side) * b.headR * 0.37f, headAt.y + b.headR * 0.12f}, b.headR * 0.3f,
                   b.headR * 0.1f, {0.2f, 0.2f, 0.22f, 1});
        c.ellipse({headAt.x, headAt.y + b.headR * 0.7f}, {b.headR * 1.05f, b.headR * 0.45f}, shade(color, 0.6f));
        c.rect({headAt.x, headAt.y + b.headR * 0.5f}, {b.headR * 1.0f, b.headR * 0.1f}, {0.85f, 0.15f, 0.15f, 1});
    }
    if (kind == Walker::BossBomb) {
        // A miner's helmet with a warning lamp.
        c.ellipse({headAt.x, headAt.y + b.headR * 0.6f}, {b.headR * 1.15f, b.headR * 0.6f}, {0.95f, 0.78f, 0.1f, 1});
        c.rect({headAt.x, headAt.y + b.headR * 0.3f}, {b.headR * 1.3f, b.headR * 0.1f}, shade({0.95f, 0.78f, 0.1f, 1}, 0.7f));
        const float lamp = std::fmod(l.time, 0.6f) < 0.3f ? 1.0f : 0.3f;
        c.circle({headAt.x, headAt.y + b.headR * 0.8f}, b.headR * 0.22f, {1.0f, 0.25f, 0.1f, lamp});
    }
    if (kind == Walker::Armored) {
        const Color metal = mix(kSteel, color, 0.15f);
        const Vec2 h{headAt.x, headAt.y + b.headR * 0.3f};
        std::vector<Vec2> dome;
        // Thirteen points from angle 0 to pi trace the upper half of an ellipse; closing the
        // polygon gives the flat lower edge. The `<=` is needed to reach the left end.
        for (int i = 0; i <= 12; ++i) {
            const float a = kPi * static_cast<float>(i) / 12.0f;
            dome.push_back({h.x + std::cos(a) * b.headR * 1.1f, h.y + std::sin(a) * b.headR * 1.05f});
        }
        c.polygon(dome, metal);
        // The rim is slightly wider than the dome, 1.15 against 1.1 radii, and hides its straight
        // edge.
        c.rect({h.x, h.y}, {b.headR * 1.15f, 0.018f}, shade(metal, 0.7f));
        c.ellipse({h.x - b.headR * 0.4f, h.y + b.headR * 0.55f}, {b.headR * 0.25f, b.headR * 0.15f}, withAlpha(kWhite, 0.4f));
    }
    if (kind == Walker::Shooter) {
        const Color cap = shade(color, 0.6f);
        c.ellipse({headAt.x, headAt.y + b.headR * 0.6f}, {b.headR * 1.0f, b.headR * 0.45f}, cap);
        // The brim is wider and flatter than the crown and is painted over its lower part.
        c.ellipse({headAt.x, headAt.y + b.headR * 0.45f}, {b.headR * 1.25f, b.headR * 0.14f}, shade(cap, 0.7f));
    }
    // Below this speed no streaks are drawn; above it their alpha still scales with `l.moving`, so
    // they strengthen as it speeds up.
    if (kind == Walker::Fast && l.moving > 0.1f) {
        for (int i = 0; i < 3; ++i) {
            const float x = (static_cast<float>(i) - 1.0f) * 0.12f;
            // Each streak runs through its cycle three times per unit of time, a third of a cycle
            // after its neighbour. As `t` goes from 0 to 1 it slides up by 0.05 and fades out,
            // which hides the jump back to the start.
            const float t = fract(l.time * 3.0f + static_cast<float>(i) * 0.33f);
            c.line({x, 0.47f + t * 0.05f}, {x, 0.5f + t * 0.05f + 0.08f}, 0.02f, withAlpha(kWhite, 0.5f * (1.0f - t) * l.moving));
        }
    }
}

}  // namespace

// Each lambda fixes only the kind and captures nothing; the colour and the look arrive with every
// draw.
void addWalkerFigures(Figures& f) {
    // Every walker may be blown up: the explosion goes over it.
    const FigureTraits walking{.shadow = true, .cached = true, .blast = "explosion"};
    // A copy that differs only in `idles`, meant for the kinds whose drawing reads `l.time` and so
    // changes even while they stand still: fast, bomber, first boss and bomb boss. The other kinds
    // change only with the walk, attack and shot values. Giving one of them a detail driven by
    // time means registering it with this set instead.
    FigureTraits moving = walking;
    moving.idles = true;  // the fast one's trail, the fuses, the first boss's brood
    f.add("zombie", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Basic); }, walking);
    f.add("armored", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Armored); }, walking);
    f.add("fast", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Fast); }, moving);
    f.add("bomber", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Bomber); }, moving);
    f.add("shooter", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Shooter); }, walking);
    f.add("boss_first", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::BossFirst); }, moving);
    f.add("boss_second", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::BossSecond); }, walking);
    f.add("boss_third", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::BossThird); }, walking);
    f.add("boss_bomb", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::BossBomb); }, moving);
}

}  // namespace hg::game
