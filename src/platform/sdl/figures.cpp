/*
 * Draws the game's named pictures, from walking zombies and defences to effects and interface
 * icons, as layered shapes on a Canvas. drawFigure looks a name up in a static table and calls the
 * stored drawing with a colour and a Look, which carries time, seed, aspect and state;
 * figureTraits reads the same entry without drawing. Coordinates run roughly from -0.5 to 0.5 with
 * y pointing up, under the transform the caller has set, and helpers nest further transforms
 * through Scoped. Motion is computed afresh from the Look, with nothing remembered between calls,
 * and whatever is drawn later lies on top.
 */
#include "platform/sdl/figures.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace hg::sdl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

const Color kDark{0.12f, 0.1f, 0.1f, 1.0f};
const Color kWhite{1, 1, 1, 1};
const Color kSteel{0.62f, 0.66f, 0.72f, 1.0f};
const Color kGold{1.0f, 0.8f, 0.2f, 1.0f};
const Color kFire{1.0f, 0.55f, 0.1f, 1.0f};
const Color kFlame{1.0f, 0.9f, 0.4f, 1.0f};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Rounding down instead of towards zero keeps negative input in range: fract(-0.25) is 0.75. Both
// hash, whose sine can be negative, and the backward-running treads in cliner depend on this.
float fract(float v) { return v - std::floor(v); }
// A fixed pseudo-random value in [0, 1) for a seed and a detail index.
float hash(float seed, int i) { return fract(std::sin(seed * 91.7f + static_cast<float>(i) * 12.9898f) * 43758.547f); }

// Outer and inner corners alternate, starting straight up, in steps of pi / points: five points
// give ten corners 36 degrees apart. `turn` is in radians, unlike Affine::rotate, which takes
// degrees. The outline suits Canvas::polygon because every corner is visible from `c`.
std::vector<Vec2> star(Vec2 c, float outer, float inner, int points, float turn = 0.0f) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = turn + kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

// Draws with a transform derived from the current one, then restores it.
class Scoped {
public:
    // The local transform is applied first and the saved one after it, so nested scopes add up and
    // unwind in reverse order. Give the object a name: an unnamed temporary would restore the old
    // transform at the end of its own statement.
    Scoped(Canvas& c, const Affine& local) : c_(c), saved_(c.transform()) { c.setTransform(saved_.then(local)); }
    ~Scoped() { c_.setTransform(saved_); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    Canvas& c_;
    Affine saved_;
};

// Wide figures draw in uniform units: one unit is the box's height, x runs over
// [-aspect / 2, aspect / 2], so round things stay round however wide the box.
Affine uniform(const Look& l) { return Affine::scale({1.0f / l.aspect, 1.0f}); }

// The factor 0.7 stops short of the second tone: a seed of 1 gives a mixing weight of 0.7.
Color zombieSkin(float seed) { return mix({0.5f, 0.72f, 0.36f, 1}, {0.62f, 0.68f, 0.5f, 1}, seed * 0.7f); }

// ---- the walkers: one body plan, with each kind's own build and gear ------------------

enum class Walker { Basic, Armored, Fast, Bomber, Shooter, Boss };

// Proportions that differ between the kinds. Besides the torso, girth places hips, feet, shoulders
// and most hands, so changing it moves the limbs along with the body.
struct Build {
    float girth;   // torso half-width
    // Scales how high a foot lifts, not how far it travels: at full swing 1.6 lifts it by 0.096
    // and 0.5 by 0.03.
    float stride;  // leg swing
    // Height of the head's centre; horns, helmet and cap are placed relative to it.
    float headY;
    float headR;
    Color eye;
};

// There is no default case, so a compiler with switch warnings can point out a new kind that has
// no build. Basic leaves the switch and takes the values at the end, which are the same as the
// shooter's.
Build buildOf(Walker w) {
    switch (w) {
        case Walker::Armored: return {0.19f, 0.8f, 0.29f, 0.16f, {1.0f, 0.85f, 0.3f, 1}};
        case Walker::Fast: return {0.14f, 1.6f, 0.26f, 0.15f, {1.0f, 0.2f, 0.15f, 1}};
        case Walker::Bomber: return {0.23f, 0.6f, 0.3f, 0.15f, {1.0f, 0.9f, 0.4f, 1}};
        case Walker::Shooter: return {0.17f, 1.0f, 0.29f, 0.16f, {1.0f, 0.95f, 0.5f, 1}};
        case Walker::Boss: return {0.3f, 0.5f, 0.27f, 0.14f, {1.0f, 0.35f, 0.1f, 1}};
        case Walker::Basic: break;
    }
    return {0.17f, 1.0f, 0.29f, 0.16f, {1.0f, 0.95f, 0.5f, 1}};
}

// Positions and sizes are multiples of r around `at`, so one face serves every build. Callers add
// headgear and teeth afterwards, on top.
void head(Canvas& c, Vec2 at, float r, Color skin, Color eye, const Look& l, bool angry) {
    c.circle(at, r, skin);
    c.ellipse({at.x - r * 0.3f, at.y - r * 0.2f}, {r * 0.45f, r * 0.35f}, withAlpha(shade(skin, 0.85f), 0.6f));
    // `side` takes the values -1 and 1, and multiplying x offsets by it mirrors one description
    // onto both halves. The same loop appears throughout the figures.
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
        // Tufts stand 0.45 r apart and shift by up to 0.1 r. Root and tip read different detail
        // indices, so they vary independently, and a constant seed keeps the hair still from frame
        // to frame.
        const float x = at.x + (static_cast<float>(i) - 1.0f) * r * 0.45f + (hash(l.seed, i) - 0.5f) * r * 0.2f;
        c.triangle({x - r * 0.18f, at.y + r * 0.82f}, {x + r * 0.18f, at.y + r * 0.82f},
                   {x + (hash(l.seed, i + 7) - 0.5f) * r * 0.5f, at.y + r * 1.18f}, {0.2f, 0.22f, 0.15f, 1});
    }
    // Decided by the seed alone, so a given zombie either has the scar in every frame or in none.
    if (l.seed > 0.5f) {
        const Vec2 s0{at.x + r * 0.35f, at.y - r * 0.15f};
        const Vec2 s1{at.x + r * 0.75f, at.y + r * 0.2f};
        c.line(s0, s1, r * 0.07f, {0.2f, 0.25f, 0.15f, 1});
        for (int i = 1; i < 4; ++i) {
            // Stitches sit at a quarter, half and three quarters of the scar and cross it nearly
            // at right angles; both ends stay bare.
            const Vec2 p = s0 + (s1 - s0) * (static_cast<float>(i) / 4.0f);
            c.line({p.x - r * 0.08f, p.y + r * 0.08f}, {p.x + r * 0.08f, p.y - r * 0.08f}, r * 0.05f, {0.2f, 0.25f, 0.15f, 1});
        }
    }
}

// Paints from back to front: legs, arms behind the body, torso, gear, arms in front, weapon,
// horns, head, headgear. The order of the calls is the only depth there is, so moving a block
// changes what covers what.
void walker(Canvas& c, Color color, const Look& l, Walker kind) {
    const Build b = buildOf(kind);
    const bool boss = kind == Walker::Boss;
    // The boss keeps mainly its own colour with a quarter of zombie skin, the fast one has a fixed
    // pale tone, and the rest vary with the seed.
    const Color skin = boss ? mix(color, zombieSkin(l.seed), 0.25f) : kind == Walker::Fast ? Color{0.72f, 0.76f, 0.58f, 1}
                                                                                          : zombieSkin(l.seed);
    const Color shirt = boss ? shade(color, 0.7f) : color;
    const Color trousers = shade(mix(color, {0.25f, 0.25f, 0.35f, 1}, 0.75f), 0.8f);
    // Both walking motions are scaled by `moving`, so they die away together when the figure
    // stops. Swing runs from -1 to 1 and decides which foot is up.
    const float swing = std::sin(l.walk) * l.moving;
    // The absolute cosine raises the body twice per walking cycle, highest when swing is zero and
    // both feet are down.
    const float bob = std::abs(std::cos(l.walk)) * 0.015f * l.moving;
    // The attack: a lunge towards the home with the arms up, every 0.45 s while it lasts.
    const float lunge = l.attack >= 0.0f ? 0.5f - 0.5f * std::cos(2.0f * kPi * l.attack / 0.45f) : 0.0f;
    // Negative times mean that nothing is happening. Recoil starts at 1 on the shot and falls
    // evenly to 0 at 0.15 s, being 0.5 at 0.075 s; the lunge instead rises to 1 halfway through
    // its 0.45 s and returns to 0.
    const float recoil = l.shot >= 0.0f && l.shot < 0.15f ? 1.0f - l.shot / 0.15f : 0.0f;
    // Stays in force to the end of the function, so the whole figure moves as one. Walkers face
    // down the field: the lunge pushes them down by up to 0.06 and recoil throws them back up by
    // up to 0.03.
    Scoped pose(c, Affine::translate({0.0f, -0.06f * lunge + 0.03f * recoil + bob}));

    // Legs, with the feet lifting in turn.
    const float hipY = boss ? -0.2f : -0.16f;
    for (int side = -1; side <= 1; side += 2) {
        const float sx = static_cast<float>(side);
        // The sign of side times swing lets one foot rise at a time: for a basic walker a swing of
        // 0.5 lifts the right foot by 0.03 and leaves the left on the ground.
        const float lift = std::max(0.0f, sx * swing) * 0.06f * b.stride;
        const Vec2 hip{sx * b.girth * 0.55f, hipY};
        const Vec2 foot{sx * (b.girth * 0.6f + 0.02f), -0.43f + lift};
        c.capsule(hip, foot, boss ? 0.16f : 0.1f, trousers);
        c.ellipse({foot.x + sx * 0.015f, foot.y - 0.02f}, {boss ? 0.09f : 0.06f, 0.035f}, kDark);
    }

    const float shoulderY = 0.12f;
    const float armW = boss ? 0.16f : kind == Walker::Fast ? 0.07f : 0.085f;
    // Runs twice, once before the torso and once after it. Each kind skips one of the passes, so
    // its arms are drawn once: behind the body for the fast walker, in front for the others.
    const auto arms = [&](bool front) {
        for (int side = -1; side <= 1; side += 2) {
            const float sx = static_cast<float>(side);
            const Vec2 shoulder{sx * (b.girth + 0.005f), shoulderY};
            Vec2 hand;
            if (kind == Walker::Fast) {
                if (front) continue;  // swept back, behind the body
                hand = {sx * (b.girth + 0.13f), -0.06f - sx * swing * 0.05f};
            } else if (kind == Walker::Shooter) {
                if (!front) continue;
                // Fixed grip points on the gun. The same two positions are repeated where the
                // hands are drawn over the weapon, so they have to change together.
                hand = side < 0 ? Vec2{0.02f, -0.02f} : Vec2{0.09f, -0.16f};
            } else {
                if (!front) continue;
                // Reaching forward while walking; raised to claw during the attack.
                const Vec2 reach{sx * (b.girth + 0.1f), 0.02f - sx * swing * 0.03f};
                // The lunge slides the hand from reaching to raised: with a girth of 0.17 its
                // distance from the middle goes from 0.27 to 0.20 while its height climbs to 0.3.
                hand = {lerp(reach.x, sx * (b.girth + 0.03f), lunge), lerp(reach.y, 0.3f, lunge)};
            }
            // The elbow is the midpoint of a straight arm. The split exists for the colours,
            // sleeve above and bare skin below.
            const Vec2 elbow = shoulder + (hand - shoulder) * 0.5f;
            c.capsule(shoulder, elbow, armW * 1.1f, shirt);
            c.capsule(elbow, hand, armW, skin);
            c.circle(hand, armW * 0.65f, shade(skin, 0.9f));
            if (boss) {
                // Three claws per hand, their tips leaning outwards with the side.
                for (int k = -1; k <= 1; ++k) {
                    const Vec2 base{hand.x + static_cast<float>(k) * 0.035f, hand.y - armW * 0.45f};
                    c.triangle({base.x - 0.018f, base.y}, {base.x + 0.018f, base.y}, {base.x + sx * 0.01f, base.y - 0.07f},
                               {0.95f, 0.92f, 0.8f, 1});
                }
            }
        }
    };
    arms(false);

    // Torso.
    const Vec2 chest{0.0f, boss ? -0.02f : -0.01f};
    const Vec2 half{b.girth, boss ? 0.2f : 0.17f};
    if (kind == Walker::Bomber) {
        c.roundRect(chest, half, 0.15f, shirt);
    } else {
        c.roundRect(chest, half, 0.06f, shirt);
    }
    c.rect({chest.x, chest.y - half.y * 0.55f}, {half.x * 0.98f, half.y * 0.3f}, withAlpha(shade(shirt, 0.75f), 0.5f));
    // Torn hem showing skin, and a stain.
    for (int i = 0; i < 3; ++i) {
        // Within a walker each random detail has its own hash indices: hair 0-2 and 7-9, hem 3-5,
        // stain 11-13, head offset 20. Reusing one would make two details vary in step.
        const float x = chest.x + (static_cast<float>(i) - 1.0f) * half.x * 0.6f + (hash(l.seed, i + 3) - 0.5f) * 0.04f;
        const float y = chest.y - half.y;
        c.triangle({x - 0.035f, y}, {x + 0.035f, y}, {x, y + 0.06f}, shade(skin, 0.8f));
    }
    // The stain stays within half the torso's half-width of the middle, and its radius lies
    // between 0.04 and 0.07.
    c.circle({chest.x + (hash(l.seed, 11) - 0.5f) * half.x, chest.y + (hash(l.seed, 12) - 0.3f) * half.y * 0.6f},
             0.04f + 0.03f * hash(l.seed, 13), {0.45f, 0.05f, 0.06f, 0.7f});

    // Gear worn on the body goes on before the front arms, so the hands pass over it. The
    // shooter's gun comes after them and is handled separately below.
    switch (kind) {
        case Walker::Armored: {
            // The helmet further down repeats this mix, which keeps it the same metal as the
            // breastplate.
            const Color metal = mix(kSteel, color, 0.15f);
            c.roundRect({0.0f, chest.y + 0.01f}, {half.x * 0.9f, half.y * 0.8f}, 0.04f, metal);
            c.rect({0.0f, chest.y + 0.01f}, {half.x * 0.9f, 0.012f}, shade(metal, 0.7f));
            // The parity of i picks left or right and i < 2 picks the upper row, so 0 to 3 give
            // one rivet per corner.
            for (int i = 0; i < 4; ++i) {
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
            // Two blinks a second, dimming to a quarter instead of going out, so the lamp stays
            // visible between flashes.
            const float blink = std::fmod(l.time, 0.5f) < 0.25f ? 1.0f : 0.25f;
            c.circle({bomb.x + 0.03f, bomb.y - 0.04f}, 0.022f, {1.0f, 0.1f, 0.05f, blink});
            const Vec2 fuseEnd{bomb.x + 0.1f, bomb.y + 0.18f};
            c.line({bomb.x + 0.05f, bomb.y + 0.1f}, fuseEnd, 0.018f, {0.5f, 0.4f, 0.3f, 1});
            // The radius swings between 0.02 and 0.06 six times a second. The seed shifts the
            // phase, so bombers standing together do not sparkle in step.
            const float spark = 0.04f + 0.02f * std::sin(l.time * 2.0f * kPi * 6.0f + l.seed * 10.0f);
            c.polygon(star(fuseEnd, spark, spark * 0.4f, 5, l.time * 8.0f), kFlame);
            break;
        }
        case Walker::Boss: {
            c.ellipse({0.0f, chest.y - 0.03f}, {half.x * 0.6f, half.y * 0.6f}, withAlpha(shade(color, 1.15f), 0.6f));
            c.line({-0.18f, 0.08f}, {-0.05f, -0.05f}, 0.015f, shade(color, 0.4f));
            c.line({0.05f, 0.1f}, {0.2f, -0.02f}, 0.015f, shade(color, 0.4f));
            for (int side = -1; side <= 1; side += 2) {
                const float sx = static_cast<float>(side);
                // Two spikes per shoulder, the second 0.08 further in: with the boss's half-width
                // of 0.3 they stand at 0.27 and 0.19.
                for (int k = 0; k < 2; ++k) {
                    const float x = sx * (half.x - 0.03f - static_cast<float>(k) * 0.08f);
                    c.triangle({x - 0.035f, shoulderY + 0.04f}, {x + 0.035f, shoulderY + 0.04f},
                               {x + sx * 0.03f, shoulderY + 0.15f}, {0.92f, 0.88f, 0.75f, 1});
                }
            }
            break;
        }
        default: break;
    }
    arms(true);

    if (kind == Walker::Shooter) {
        // A tube gun held low, pointing down the field at the home.
        const Vec2 top{0.06f, 0.04f};
        // The barrel, its rim and the flash all hang on this point, so moving it moves them
        // together.
        const Vec2 muzzle{0.06f, -0.32f};
        c.line(top, muzzle, 0.075f, {0.25f, 0.27f, 0.3f, 1});
        c.rect({muzzle.x, muzzle.y + 0.02f}, {0.05f, 0.025f}, kDark);
        // The gun has just covered the hands drawn by arms(true), so they are painted again to
        // look as if they grip it.
        c.circle({0.02f, -0.02f}, 0.045f, skin);
        c.circle({0.09f, -0.16f}, 0.045f, skin);
        // The flash shrinks to nothing in 0.1 s and is over before the 0.15 s recoil has settled.
        if (l.shot >= 0.0f && l.shot < 0.1f) {
            const float s = 1.0f - l.shot / 0.1f;
            c.circle({muzzle.x, muzzle.y - 0.05f}, 0.1f * s, withAlpha(kFire, 0.5f));
            c.polygon(star({muzzle.x, muzzle.y - 0.05f}, 0.11f * s, 0.04f * s, 5), kFlame);
        }
    }

    // Shifts the head sideways by at most 0.015, by a fixed amount for each seed. Headgear is
    // placed from the same point and follows it.
    const Vec2 headAt{(hash(l.seed, 20) - 0.5f) * 0.03f, b.headY};
    if (boss) {
        // Horns come before the head. Their two root corners lie about 0.106 and 0.136 from its
        // centre, inside the radius of 0.14, so the head hides the joint.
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
        // Repeats the mouth centre used in head(), half a radius below the middle, so that the
        // teeth land in the mouth. Move one and the other has to follow.
        const Vec2 m{headAt.x, headAt.y - b.headR * 0.5f};
        for (int i = 0; i < 4; ++i) {
            const float x = m.x + (static_cast<float>(i) - 1.5f) * 0.025f;
            c.triangle({x - 0.01f, m.y + 0.02f}, {x + 0.01f, m.y + 0.02f}, {x, m.y - 0.015f}, kWhite);
        }
    }
    if (kind == Walker::Armored) {
        const Color metal = mix(kSteel, color, 0.15f);
        const Vec2 h{headAt.x, headAt.y + b.headR * 0.3f};
        std::vector<Vec2> dome;
        // Thirteen points from 0 to pi, both ends included, trace the upper half of an oval. The
        // straight edge that closes the outline is the rim, which the dark band then covers.
        for (int i = 0; i <= 12; ++i) {
            const float a = kPi * static_cast<float>(i) / 12.0f;
            dome.push_back({h.x + std::cos(a) * b.headR * 1.1f, h.y + std::sin(a) * b.headR * 1.05f});
        }
        c.polygon(dome, metal);
        c.rect({h.x, h.y}, {b.headR * 1.15f, 0.018f}, shade(metal, 0.7f));
        c.ellipse({h.x - b.headR * 0.4f, h.y + b.headR * 0.55f}, {b.headR * 0.25f, b.headR * 0.15f}, withAlpha(kWhite, 0.4f));
    }
    if (kind == Walker::Shooter) {
        const Color cap = shade(color, 0.6f);
        // The crown first, then a wider and flatter brim in a darker shade across its lower part.
        c.ellipse({headAt.x, headAt.y + b.headR * 0.6f}, {b.headR * 1.0f, b.headR * 0.45f}, cap);
        c.ellipse({headAt.x, headAt.y + b.headR * 0.45f}, {b.headR * 1.25f, b.headR * 0.14f}, shade(cap, 0.7f));
    }
    // Speed lines trail above the head because the figure runs downwards. Below a `moving` of 0.1
    // they would be almost transparent and are left out.
    if (kind == Walker::Fast && l.moving > 0.1f) {
        for (int i = 0; i < 3; ++i) {
            const float x = (static_cast<float>(i) - 1.0f) * 0.12f;
            // Each line repeats three times a second, about a third of a cycle apart from its
            // neighbour. It fades to nothing by t = 1, which hides the jump back to the start.
            const float t = fract(l.time * 3.0f + static_cast<float>(i) * 0.33f);
            c.line({x, 0.47f + t * 0.05f}, {x, 0.5f + t * 0.05f + 0.08f}, 0.02f, withAlpha(kWhite, 0.5f * (1.0f - t) * l.moving));
        }
    }
}

// ---- buildings and defences -----------------------------------------------------------

// One house, `w` half wide (uniform units), centred on x = 0.
void house(Canvas& c, Color wall, Color roof, float w, bool chimney, const Look& l) {
    const Color brick{0.55f, 0.3f, 0.25f, 1};
    if (chimney) {
        // Behind the roof, with smoke drifting up.
        const Vec2 chim{w * 0.5f, 0.33f};
        c.rect(chim, {0.05f, 0.1f}, brick);
        c.rect({chim.x, chim.y + 0.1f}, {0.065f, 0.02f}, shade(brick, 0.7f));
        for (int i = 0; i < 3; ++i) {
            // A puff lives 1 / 0.35, about 2.9 s, and the three are spaced a third of that apart.
            // It grows while it rises and is fully transparent when it wraps back to the chimney.
            const float t = fract(l.time * 0.35f + static_cast<float>(i) / 3.0f);
            c.circle({chim.x + std::sin(t * 5.0f + static_cast<float>(i)) * 0.03f + t * 0.08f, chim.y + 0.14f + t * 0.3f},
                     0.03f + t * 0.05f, {0.8f, 0.8f, 0.82f, 0.45f * (1.0f - t)});
        }
    }
    // Walls with board lines.
    const float wallTop = 0.12f;
    const float wallBottom = -0.47f;
    // Canvas::rect wants a centre and half extents, so the edges are converted: 0.12 and -0.47
    // give a centre of -0.175 and a half height of 0.295.
    const Vec2 wc{0.0f, (wallTop + wallBottom) * 0.5f};
    const Vec2 wh{w * 0.82f, (wallTop - wallBottom) * 0.5f};
    c.rect(wc, wh, wall);
    for (int i = 1; i < 6; ++i) {
        // Five lines divide the wall into six boards; the top and bottom edges are skipped.
        const float y = wallBottom + (wallTop - wallBottom) * static_cast<float>(i) / 6.0f;
        c.rect({0.0f, y}, {wh.x, 0.006f}, withAlpha(shade(wall, 0.7f), 0.5f));
    }
    c.rect({0.0f, wallBottom + 0.1f}, {wh.x, 0.1f}, withAlpha(shade(wall, 0.8f), 0.35f));
    // Roof over the walls, with tile rows.
    c.polygon({{-w, wallTop - 0.02f}, {w, wallTop - 0.02f}, {w * 0.25f, 0.48f}, {-w * 0.25f, 0.48f}}, roof);
    for (int i = 1; i < 4; ++i) {
        const float t = static_cast<float>(i) / 4.0f;
        // Height and half-width use the same t, which keeps the rows within the sloping sides. At
        // t = 0.5 the row lies at y = 0.29 and is 0.625 w to each side.
        const float y = lerp(wallTop - 0.02f, 0.48f, t);
        const float x = lerp(w, w * 0.25f, t);
        c.rect({0.0f, y}, {x, 0.008f}, shade(roof, 0.75f));
    }
    c.rect({0.0f, wallTop - 0.02f}, {w, 0.02f}, shade(roof, 0.6f));
    // Door, windows, an attic window.
    const Vec2 door{0.0f, wallBottom + 0.15f};
    c.roundRect(door, {0.09f, 0.15f}, 0.04f, {0.45f, 0.28f, 0.15f, 1});
    c.rect({door.x, door.y}, {0.004f, 0.14f}, {0.3f, 0.18f, 0.1f, 1});
    c.circle({door.x + 0.05f, door.y}, 0.012f, kGold);
    const Color glow{1.0f, 0.88f, 0.5f, 1};
    // Each window is built up as frame, lit pane, two glazing bars and a sill, so the order within
    // the loop matters.
    for (int side = -1; side <= 1; side += 2) {
        const Vec2 win{static_cast<float>(side) * wh.x * 0.55f, -0.12f};
        c.rect(win, {0.1f, 0.085f}, {0.35f, 0.22f, 0.12f, 1});
        c.rect(win, {0.085f, 0.07f}, glow);
        c.rect(win, {0.085f, 0.006f}, {0.35f, 0.22f, 0.12f, 1});
        c.rect(win, {0.006f, 0.07f}, {0.35f, 0.22f, 0.12f, 1});
        c.rect({win.x, win.y - 0.09f}, {0.11f, 0.012f}, shade(wall, 0.6f));
    }
    c.circle({0.0f, 0.27f}, 0.055f, {0.35f, 0.22f, 0.12f, 1});
    c.circle({0.0f, 0.27f}, 0.042f, glow);
    c.rect({0.0f, wallBottom - 0.015f}, {wh.x * 1.04f, 0.02f}, {0.45f, 0.45f, 0.48f, 1});
}

// The home: one house in a box of house proportions, a row of them along a wide one.
void home(Canvas& c, Color wall, const Look& l) {
    // From here one unit is the box's height. The conversion divides by the aspect, which
    // therefore must not be zero.
    Scoped u(c, uniform(l));
    const float w = l.aspect * 0.5f;
    // Rounds to the number of houses whose width comes closest to 1.8: an aspect of 9 gives five.
    // A narrow box such as 0.5 would round to none, so at least one is kept, which also protects
    // the division for `span`.
    const int houses = std::max(1, static_cast<int>(std::lround(l.aspect / 1.8f)));
    const float span = 2.0f * w / static_cast<float>(houses);
    const Color roofs[3] = {{0.68f, 0.24f, 0.2f, 1}, {0.32f, 0.38f, 0.5f, 1}, {0.5f, 0.32f, 0.2f, 1}};
    for (int i = 0; i < houses; ++i) {
        Scoped at(c, Affine::translate({-w + span * (static_cast<float>(i) + 0.5f), 0.0f}));
        // A single house has exactly the wall colour asked for. In a row the brightness varies
        // from 0.92 to 1.08, using a constant seed instead of the Look's, so the street looks the
        // same each time.
        const float tone = houses == 1 ? 1.0f : 0.92f + 0.16f * hash(0.37f, i);
        // Roof colours rotate so that neighbours differ, and a lone house gets the first one. In a
        // row each house gives up 0.04 on both sides, leaving gaps of 0.08; even positions have a
        // chimney.
        house(c, shade(wall, tone), roofs[(i + houses / 2) % 3], span * 0.5f - (houses == 1 ? 0.0f : 0.04f), i % 2 == 0, l);
    }
}

void barrier(Canvas& c, Color wood, const Look& l) {
    Scoped u(c, uniform(l));
    const float w = l.aspect * 0.5f;
    // The same fitting as for the houses, with spans of about 1.4: an aspect of 7 gives five. The
    // minimum of one keeps the next line from dividing by zero.
    const int spans = std::max(1, static_cast<int>(std::lround(l.aspect / 1.4f)));
    const float span = 2.0f * w / static_cast<float>(spans);
    // A sideways tremble of about 11 swings a second, at most 0.06 wide at a shake of 1. Spans and
    // posts both add it, so the fence moves as a whole.
    const float shakeX = l.shake * 0.06f * std::sin(l.time * 70.0f);
    const Color post = shade(wood, 0.7f);
    // Gives the placement of one span. A `fall` of 0 or less leaves it upright at its place in the
    // row.
    const auto piece = [&](int i, float fall) {
        // A broken span drops and tips over, each its own way.
        const float x = -w + span * (static_cast<float>(i) + 0.5f);
        const float dir = hash(l.seed, i) < 0.5f ? -1.0f : 1.0f;
        // The tilt grows to between 15 and 50 degrees by the time fall reaches 0.25 and then
        // holds. Side and size come from the seed, so a broken span keeps tipping the same way in
        // every frame.
        const float angle = fall > 0.0f ? dir * (15.0f + 35.0f * hash(l.seed, i + 9)) * std::min(1.0f, fall / 0.25f) : 0.0f;
        // The drop grows with the square, like a falling body: 0.2 at a fall of 0.5 and 0.8 at 1.
        const float drop = fall > 0.0f ? 0.8f * fall * fall : 0.0f;
        return Affine::translate({x + shakeX, -drop}).then(Affine::rotate(angle));
    };
    const float fall = l.broken;
    // Opaque until fall passes 0.4, half gone at 0.7 and invisible from 1. The clamp is needed at
    // both ends, since an early fall would otherwise give an alpha above 1.
    const float fade = fall > 0.0f ? clamp01(1.0f - (fall - 0.4f) / 0.6f) : 1.0f;
    for (int i = 0; i < spans; ++i) {
        Scoped p(c, piece(i, fall));
        const float half = span * 0.5f;
        for (int k = 0; k < 2; ++k) {
            const float y = k == 0 ? 0.18f : -0.17f;
            // The index i * 2 + k differs for every board, so each has its own brightness between
            // 0.9 and 1.1.
            const Color plank = withAlpha(shade(wood, 0.9f + 0.2f * hash(l.seed, i * 2 + k)), fade);
            c.rect({0.0f, y}, {half, 0.15f}, plank);
            c.rect({0.0f, y - 0.12f}, {half, 0.03f}, withAlpha(shade(wood, 0.7f), 0.6f * fade));
            c.rect({(hash(l.seed, i + k * 5) - 0.5f) * half, y + 0.03f}, {half * 0.5f, 0.008f}, withAlpha(shade(wood, 0.6f), 0.6f * fade));
            // Cracks are drawn inside the span's own transform, so they tilt and drop with the
            // boards. Their places come from the seed and stay put while the barrier remains
            // damaged.
            if (l.damaged) {
                const float cx = (hash(l.seed, i * 3 + k + 40) - 0.5f) * half * 1.4f;
                c.line({cx, y + 0.13f}, {cx + 0.05f, y + 0.03f}, 0.02f, withAlpha(kDark, 0.8f * fade));
                c.line({cx + 0.05f, y + 0.03f}, {cx - 0.02f, y - 0.09f}, 0.02f, withAlpha(kDark, 0.8f * fade));
            }
        }
    }
    // There is one post more than there are spans, since both ends need one. Posts come after the
    // boards and cover the seams between them.
    for (int i = 0; i <= spans; ++i) {
        const float x = -w + span * static_cast<float>(i);
        // Up to 25 degrees either way, reached at a fall of 0.3. Posts tip over but, unlike the
        // spans, do not drop.
        const float tilt = fall > 0.0f ? (hash(l.seed, i + 20) - 0.5f) * 50.0f * std::min(1.0f, fall / 0.3f) : 0.0f;
        // The origin is moved to the foot of the post and the post is drawn upwards from it, so
        // the tilt turns about the ground. End posts are pulled in by 0.1, enough for their
        // half-width of 0.08 to stay in the box at rest.
        Scoped p(c, Affine::translate({std::clamp(x, -w + 0.1f, w - 0.1f) + shakeX, -0.5f}).then(Affine::rotate(tilt)));
        c.rect({0.0f, 0.45f}, {0.08f, 0.45f}, withAlpha(post, fade));
        // Sharpened stakes on top of every post.
        c.triangle({-0.08f, 0.9f}, {0.08f, 0.9f}, {0.0f, 1.05f}, withAlpha(shade(post, 1.15f), fade));
        for (int k = 0; k < 2; ++k) c.circle({0.0f, k == 0 ? 0.68f : 0.33f}, 0.025f, withAlpha(kDark, fade));
    }
}

// Only the barrel and the housing react to a shot; the round base with its bolts stays still,
// which is what makes the kick visible. The kick follows the same 0.15 s curve as the shooter's
// recoil.
void gun(Canvas& c, Color accent, const Look& l) {
    const float kick = l.shot >= 0.0f && l.shot < 0.15f ? 1.0f - l.shot / 0.15f : 0.0f;
    const Color metal{0.42f, 0.45f, 0.5f, 1};
    c.circle({0.0f, -0.18f}, 0.32f, shade(metal, 0.6f));
    c.ring({0.0f, -0.18f}, 0.29f, 0.03f, shade(metal, 1.2f));
    for (int i = 0; i < 8; ++i) {
        const float a = kPi * 2.0f * static_cast<float>(i) / 8.0f;
        c.circle({0.25f * std::cos(a), -0.18f + 0.25f * std::sin(a)}, 0.018f, shade(metal, 0.4f));
    }
    const float back = -0.1f * kick;
    const Vec2 tip{0.0f, 0.46f + back};
    // The barrel runs from y = 0 to the tip, so centre and half height are both half the tip's
    // height. At full kick the tip goes from 0.46 to 0.36 and the barrel looks shorter, as if
    // pushed into the housing.
    c.rect({0.0f, (0.0f + tip.y) * 0.5f}, {0.065f, (tip.y - 0.0f) * 0.5f}, metal);
    c.rect({-0.025f, (0.0f + tip.y) * 0.5f}, {0.012f, (tip.y - 0.0f) * 0.5f}, shade(metal, 1.3f));
    c.rect({0.0f, tip.y - 0.03f}, {0.085f, 0.035f}, shade(metal, 0.5f));
    // The housing moves by 0.4 of the kick. Even then its top is at 0.03, above the barrel's inner
    // end at 0, so that end stays covered.
    c.roundRect({0.0f, -0.1f + back * 0.4f}, {0.19f, 0.17f}, 0.07f, accent);
    c.rect({0.0f, -0.1f + back * 0.4f}, {0.19f, 0.025f}, shade(accent, 0.6f));
    c.circle({0.0f, -0.02f + back * 0.4f}, 0.035f, {0.9f, 0.2f, 0.15f, 1});
    // The flash lasts 0.07 s, under half of the kick, and sits on the moving tip. The seed turns
    // the star, so different guns show different flashes.
    if (l.shot >= 0.0f && l.shot < 0.07f) {
        const float s = 1.0f - l.shot / 0.07f;
        c.circle({0.0f, tip.y + 0.08f}, 0.16f * s, withAlpha(kFire, 0.5f));
        c.polygon(star({0.0f, tip.y + 0.08f}, 0.16f * s, 0.05f * s, 5, l.seed * 6.0f), kFlame);
    }
}

void tower(Canvas& c, Color accent, const Look& l) {
    Scoped u(c, uniform(l));
    const Color stone{0.55f, 0.55f, 0.58f, 1};
    c.rect({0.0f, -0.08f}, {0.3f, 0.4f}, stone);
    for (int row = 0; row < 5; ++row) {
        const float y = -0.44f + static_cast<float>(row) * 0.16f;
        c.rect({0.0f, y}, {0.3f, 0.006f}, shade(stone, 0.7f));
        // Odd rows shift their joints by 0.1, half of the 0.2 brick length, to give a running
        // bond.
        const float off = row % 2 ? 0.1f : 0.0f;
        for (int k = -1; k <= 1; ++k) c.rect({off + static_cast<float>(k) * 0.2f, y + 0.08f}, {0.006f, 0.075f}, shade(stone, 0.7f));
    }
    for (int k = -1; k <= 1; ++k) c.rect({static_cast<float>(k) * 0.21f, 0.37f}, {0.07f, 0.06f}, stone);
    c.circle({0.0f, 0.12f}, 0.12f, accent);
    c.circle({0.0f, 0.12f}, 0.05f, shade(accent, 0.5f));
}

void cliner(Canvas& c, Color body, const Look& l) {
    const Color track{0.18f, 0.18f, 0.2f, 1};
    for (int side = -1; side <= 1; side += 2) {
        const float x = static_cast<float>(side) * 0.36f;
        c.roundRect({x, -0.05f}, {0.12f, 0.4f}, 0.05f, track);
        for (int i = 0; i < 7; ++i) {
            // Seven bars spread over a length of 0.76 slide down the track and reappear at the
            // top, 1.5 lengths a second. Running towards the rear, they make the machine seem to
            // drive forward, where the blade is.
            const float y = -0.42f + fract(static_cast<float>(i) / 7.0f - l.time * 1.5f) * 0.76f;
            c.rect({x, y}, {0.1f, 0.012f}, {0.35f, 0.35f, 0.38f, 1});
        }
    }
    c.roundRect({0.0f, -0.08f}, {0.27f, 0.34f}, 0.06f, body);
    c.rect({0.0f, -0.36f}, {0.27f, 0.04f}, {0.15f, 0.15f, 0.15f, 1});
    for (int i = 0; i < 4; ++i) c.rect({-0.2f + static_cast<float>(i) * 0.13f, -0.36f}, {0.03f, 0.04f}, kGold);
    c.roundRect({0.0f, -0.12f}, {0.16f, 0.14f}, 0.04f, shade(body, 0.7f));
    c.roundRect({0.0f, -0.06f}, {0.12f, 0.06f}, 0.03f, {0.55f, 0.8f, 0.95f, 1});
    // On for the first half of a 0.6 s period, then dimmed to a fifth.
    const float blink = std::fmod(l.time, 0.6f) < 0.3f ? 1.0f : 0.2f;
    c.circle({0.0f, -0.2f}, 0.03f, {1.0f, 0.55f, 0.1f, blink});
    c.line({-0.2f, 0.2f}, {-0.15f, 0.38f}, 0.04f, kSteel);
    c.line({0.2f, 0.2f}, {0.15f, 0.38f}, 0.04f, kSteel);
    // The sweeping blade in front.
    c.roundRect({0.0f, 0.42f}, {0.48f, 0.06f}, 0.03f, kSteel);
    c.rect({0.0f, 0.47f}, {0.48f, 0.015f}, shade(kSteel, 1.3f));
}

// ---- projectiles, pick-ups and effects -------------------------------------------------

void bullet(Canvas& c, Color color, const Look&) {
    // Layers go from a faint glow through the tail to the bright core. The tail points down, so
    // the bullet is drawn flying up. The Look is unused but has to be accepted, because the table
    // stores one function signature.
    c.ellipse({0, 0}, {0.5f, 0.5f}, withAlpha(color, 0.25f));
    c.triangle({-0.22f, 0.05f}, {0.22f, 0.05f}, {0.0f, -0.5f}, withAlpha(color, 0.45f));
    c.capsule({0.0f, -0.22f}, {0.0f, 0.28f}, 0.36f, mix(color, kWhite, 0.3f));
    c.capsule({0.0f, -0.1f}, {0.0f, 0.26f}, 0.16f, withAlpha(kWhite, 0.9f));
}

void coin(Canvas& c, Color color, const Look& l) {
    // The width follows a turning disc. The absolute value avoids mirroring it, and the minimum of
    // 0.15 keeps a thin edge visible where the cosine passes zero.
    const float spin = std::max(0.15f, std::abs(std::cos(l.time * kPi + l.seed * 6.0f)));  // half a turn a second
    const Color gold = mix(kGold, color, 0.15f);
    {
        // The squeeze ends with this block, so the twinkle below is not flattened along with the
        // coin.
        Scoped s(c, Affine::scale({spin, 1.0f}));
        c.circle({0, 0}, 0.48f, shade(gold, 0.65f));
        c.circle({0, 0}, 0.4f, gold);
        c.ring({0, 0}, 0.31f, 0.04f, shade(gold, 0.8f));
        c.polygon(star({0, 0}, 0.2f, 0.09f, 5), shade(gold, 1.2f));
        c.ellipse({-0.15f, 0.17f}, {0.12f, 0.07f}, withAlpha(kWhite, 0.5f));
    }
    // One glint a second, shown during the first fifth. Its size follows half a sine wave, 0 at
    // both ends and 0.18 at tw = 0.1, so it neither pops in nor out.
    const float tw = fract(l.time + l.seed);
    if (tw < 0.2f) {
        const float s = std::sin(tw / 0.2f * kPi) * 0.18f;
        c.polygon(star({0.3f, 0.32f}, s, s * 0.2f, 4), kWhite);
    }
}

void crystal(Canvas& c, Color color, const Look& l) {
    // Floats up and down by 0.04; the seed offsets the phase so that crystals side by side move
    // differently.
    Scoped bob(c, Affine::translate({0.0f, 0.04f * std::sin(l.time * 3.0f + l.seed * 6.0f)}));
    const Color gem = mix({0.3f, 0.85f, 1.0f, 1}, color, 0.5f);
    // The facets share the line y = 0.1 and the tip at -0.46, so they fit without gaps. A corner
    // that is moved has to be moved in every facet using it.
    c.polygon({{-0.42f, 0.1f}, {-0.22f, 0.38f}, {0.22f, 0.38f}, {0.42f, 0.1f}}, shade(gem, 1.25f));
    c.polygon({{-0.42f, 0.1f}, {0.42f, 0.1f}, {0.0f, -0.46f}}, gem);
    c.polygon({{-0.14f, 0.1f}, {0.14f, 0.1f}, {0.0f, -0.46f}}, shade(gem, 1.15f));
    c.polygon({{0.14f, 0.1f}, {0.42f, 0.1f}, {0.0f, -0.46f}}, shade(gem, 0.75f));
    c.polygon({{-0.22f, 0.38f}, {0.0f, 0.1f}, {0.22f, 0.38f}}, shade(gem, 1.45f));
    const float tw = 0.5f + 0.5f * std::sin(l.time * 4.0f + l.seed * 9.0f);
    c.polygon(star({-0.18f, 0.26f}, 0.12f * tw, 0.025f, 4), kWhite);
}

void blood(Canvas& c, Color color, const Look& l) {
    const Color dark = shade(color, 0.75f);
    c.ellipse({0, 0}, {0.3f, 0.26f}, color);
    for (int i = 0; i < 6; ++i) {
        // Adding the random part before dividing by six keeps each blob within its own 60 degree
        // sector, so the pool gets an uneven edge all the way round instead of a cluster on one
        // side.
        const float a = kPi * 2.0f * (static_cast<float>(i) + hash(l.seed, i)) / 6.0f;
        const float d = 0.2f + 0.12f * hash(l.seed, i + 10);
        c.circle({std::cos(a) * d, std::sin(a) * d}, 0.08f + 0.08f * hash(l.seed, i + 20), color);
    }
    for (int i = 0; i < 4; ++i) {
        // Loose drops may fall at any angle, further out than the blobs. Nothing here reads the
        // time, so a stain looks the same for as long as its seed and colour do.
        const float a = kPi * 2.0f * hash(l.seed, i + 30);
        const float d = 0.38f + 0.08f * hash(l.seed, i + 40);
        c.circle({std::cos(a) * d, std::sin(a) * d}, 0.025f + 0.03f * hash(l.seed, i + 50), color);
    }
    c.ellipse({0.02f, -0.02f}, {0.16f, 0.13f}, dark);
    c.ellipse({-0.08f, 0.08f}, {0.06f, 0.04f}, withAlpha(kWhite, 0.25f));
}

// Also drawn over bombers and bosses that blow up: `t` seconds into the blast.
void blast(Canvas& c, Color color, float t, float seed) {
    // Progress from 0 to 1 over 0.7 s; the clamp holds it at 1 for later times.
    const float p = clamp01(t / 0.7f);
    c.ellipse({0, 0}, {0.45f, 0.4f}, {0.1f, 0.08f, 0.06f, 0.35f});
    // After the blast only the scorch mark drawn above remains, for as long as the figure is
    // drawn.
    if (p >= 1.0f) return;
    const Color hot = mix(kFlame, color, 0.2f);
    // The shock wave widens from 0.15 to 0.5 while its line thins and fades to nothing.
    c.ring({0, 0}, 0.15f + 0.35f * p, 0.06f * (1.0f - p), {1, 1, 1, 0.8f * (1.0f - p)});
    for (int i = 0; i < 7; ++i) {
        const float a = kPi * 2.0f * (static_cast<float>(i) + hash(seed, i)) / 7.0f;
        const float d = 0.05f + 0.22f * p;
        // Fireballs cool from yellow through orange to dark red; the outer weight is full at two
        // thirds of the way. The alpha of 1 - p * p holds on longer than an even fade, still 0.75
        // at the halfway point.
        const Color ball = mix(hot, mix(kFire, {0.5f, 0.1f, 0.05f, 1}, p), std::min(1.0f, p * 1.5f));
        c.circle({std::cos(a) * d, std::sin(a) * d}, (0.2f - 0.08f * p) * (0.8f + 0.4f * hash(seed, i + 7)),
                 withAlpha(ball, 1.0f - p * p));
    }
    // Smoke joins in after the first quarter, once the initial flash has lost some strength, then
    // rises and thins out.
    if (p > 0.25f) {
        for (int i = 0; i < 4; ++i) {
            const float x = (hash(seed, i + 30) - 0.5f) * 0.4f;
            c.circle({x, 0.1f + p * 0.3f}, 0.08f + 0.1f * p, {0.35f, 0.33f, 0.32f, 0.45f * (1.0f - p)});
        }
    }
    c.circle({0, 0}, 0.26f * (1.0f - p), withAlpha(kWhite, 1.0f - p));
    for (int i = 0; i < 8; ++i) {
        const float a = kPi * 2.0f * (static_cast<float>(i) + 0.5f * hash(seed, i + 60)) / 8.0f;
        const Vec2 d{std::cos(a), std::sin(a)};
        // The outer end moves faster than the inner one, so a spark stretches from 0.05 to 0.15 as
        // it flies.
        c.line(d * (0.15f + 0.3f * p), d * (0.2f + 0.4f * p), 0.02f, withAlpha(kFlame, 1.0f - p));
    }
}

// A burst time of 0 or more takes precedence; otherwise the blast runs on the figure's own age.
void explosion(Canvas& c, Color color, const Look& l) { blast(c, color, l.burst >= 0.0f ? l.burst : l.age, l.seed); }

void laser(Canvas& c, Color color, const Look& l) {
    // Swings between 0.7 and 1, so the alphas multiplied by it stay within range.
    const float flicker = 0.85f + 0.15f * std::sin(l.time * 60.0f);
    c.rect({0, 0}, {0.5f, 0.5f}, withAlpha(color, 0.3f * flicker));
    c.rect({0, 0}, {0.5f, 0.3f}, withAlpha(color, 0.7f * flicker));
    c.rect({0, 0}, {0.5f, 0.1f}, withAlpha(mix(color, kWhite, 0.8f), flicker));
    // Placed after the three bands on purpose: they fill the box in its own stretched units, while
    // the sparks below need uniform ones to stay round.
    Scoped u(c, uniform(l));
    const float w = l.aspect * 0.5f;
    for (int i = 0; i < 10; ++i) {
        // Sparks wrap around at the far end. Their speed is 0.3 to 1.3 beam lengths a second, so
        // on a longer beam they cover more ground in the same time.
        const float x = -w + 2.0f * w * fract(hash(l.seed, i) + l.time * (0.3f + hash(l.seed, i + 5)));
        const float y = (hash(l.seed, i + 9) - 0.5f) * 0.8f;
        c.circle({x, y}, 0.05f + 0.05f * hash(l.seed, i + 3), withAlpha(mix(color, kWhite, 0.6f), 0.8f));
    }
    // The glow at each end is centred 0.3 inside with a radius of 0.45, so it reaches 0.15 beyond
    // the beam.
    for (int side = -1; side <= 1; side += 2) c.circle({static_cast<float>(side) * (w - 0.3f), 0.0f}, 0.45f, withAlpha(kWhite, 0.5f));
}

void poison(Canvas& c, Color color, const Look& l) {
    c.ellipse({0, 0}, {0.49f, 0.42f}, shade(color, 0.55f));
    c.ellipse({0.0f, 0.01f}, {0.43f, 0.36f}, color);
    for (int i = 0; i < 4; ++i) {
        const float a = kPi * 2.0f * hash(l.seed, i);
        c.circle({std::cos(a) * 0.33f, std::sin(a) * 0.27f}, 0.12f, color);
    }
    c.ellipse({-0.12f, 0.1f}, {0.16f, 0.07f}, withAlpha(shade(color, 1.4f), 0.6f));
    for (int i = 0; i < 6; ++i) {
        // A bubble's cycle takes 1.25 s, and the offsets of 0.21 keep the six from popping
        // together. Positions come from the seed alone, so a bubble returns to the same spot.
        const float t = fract(l.time * 0.8f + static_cast<float>(i) * 0.21f + l.seed);
        const Vec2 at{(hash(l.seed, i + 10) - 0.5f) * 0.6f, (hash(l.seed, i + 20) - 0.5f) * 0.45f};
        if (t < 0.8f) {
            const float r = 0.02f + 0.06f * t / 0.8f;
            c.circle(at, r, shade(color, 1.25f));
            c.circle({at.x - r * 0.3f, at.y + r * 0.3f}, r * 0.3f, withAlpha(kWhite, 0.6f));
        } else {
            // The ring starts at the 0.08 radius the bubble has just reached, so the pop continues
            // its growth. Its alpha falls from 0.8 to 0 over the last fifth of the cycle.
            c.ring(at, 0.08f + (t - 0.8f) * 0.4f, 0.015f, withAlpha(shade(color, 1.4f), (1.0f - t) * 4.0f));
        }
        // Half a cycle behind its bubble, a puff of vapour rises by 0.5 and fades out before it
        // starts again.
        const float v = fract(t + 0.5f);
        c.circle({at.x, at.y + v * 0.5f}, 0.04f, withAlpha(shade(color, 1.3f), 0.3f * (1.0f - v)));
    }
}

void blade(Canvas& c, Color color, const Look& l) {
    const Color metal = mix({0.78f, 0.8f, 0.85f, 1}, color, 0.25f);
    c.circle({0, 0}, 0.5f, withAlpha(metal, 0.2f));
    // Two and a half turns a second. Everything below turns with it; the halo above is round and
    // does not need to.
    Scoped spin(c, Affine::rotate(-l.time * 900.0f));
    constexpr int kTeeth = 12;
    for (int i = 0; i < kTeeth; ++i) {
        const float a = kPi * 2.0f * static_cast<float>(i) / kTeeth;
        // A tooth takes 60 percent of its 30 degree step, 18 degrees, leaving a gap to the next.
        // Its root at 0.36 lies under the disc of radius 0.4 drawn afterwards, which hides the
        // seam.
        const float b = a + kPi * 2.0f / kTeeth * 0.6f;
        c.triangle({0.36f * std::cos(a), 0.36f * std::sin(a)}, {0.5f * std::cos(a), 0.5f * std::sin(a)},
                   {0.36f * std::cos(b), 0.36f * std::sin(b)}, shade(metal, 0.85f));
    }
    c.circle({0, 0}, 0.4f, metal);
    c.ring({0, 0}, 0.28f, 0.03f, shade(metal, 0.7f));
    // An off-centre highlight, so that the turning shows on the otherwise plain disc.
    c.polygon({{-0.05f, 0.37f}, {0.05f, 0.37f}, {0.05f, 0.12f}, {-0.05f, 0.12f}}, withAlpha(kWhite, 0.35f));
    c.circle({0, 0}, 0.1f, {0.25f, 0.25f, 0.28f, 1});
    for (int i = 0; i < 4; ++i) {
        const float a = kPi * 0.5f * static_cast<float>(i);
        c.circle({0.06f * std::cos(a), 0.06f * std::sin(a)}, 0.018f, kSteel);
    }
}

void missile(Canvas& c, Color color, const Look& l) {
    Scoped u(c, uniform(l));
    // Both flames add the same flicker to their tips, so the inner one stays 0.08 shorter and does
    // not poke out of the outer.
    const float flick = 0.05f * std::sin(l.time * 50.0f);
    c.polygon({{-0.08f, -0.3f}, {0.08f, -0.3f}, {0.0f, -0.5f - flick}}, kFire);
    c.polygon({{-0.045f, -0.3f}, {0.045f, -0.3f}, {0.0f, -0.42f - flick}}, kFlame);
    for (int side = -1; side <= 1; side += 2) {
        const float sx = static_cast<float>(side);
        c.triangle({sx * 0.1f, -0.1f}, {sx * 0.1f, -0.3f}, {sx * 0.22f, -0.32f}, color);
    }
    c.capsule({0.0f, -0.28f}, {0.0f, 0.22f}, 0.22f, {0.9f, 0.9f, 0.92f, 1});
    c.polygon({{-0.11f, 0.22f}, {0.11f, 0.22f}, {0.05f, 0.4f}, {0.0f, 0.48f}, {-0.05f, 0.4f}}, color);
    c.rect({0.0f, -0.05f}, {0.11f, 0.025f}, color);
    c.circle({0.0f, 0.1f}, 0.04f, {0.3f, 0.6f, 0.9f, 1});
}

void bottle(Canvas& c, Color color, const Look& l) {
    // Tumbles at 400 degrees a second; the seed picks the starting angle so that bottles do not
    // turn in unison.
    Scoped spin(c, Affine::rotate(l.time * 400.0f + l.seed * 360.0f));
    const Color glass{0.85f, 0.95f, 0.9f, 0.55f};
    c.rect({0.0f, 0.22f}, {0.09f, 0.16f}, glass);
    c.rect({0.0f, 0.42f}, {0.1f, 0.06f}, {0.6f, 0.4f, 0.2f, 1});
    c.circle({0.0f, -0.12f}, 0.33f, glass);
    c.circle({0.0f, -0.14f}, 0.28f, color);
    c.circle({0.0f, -0.12f}, 0.08f, {0.95f, 0.95f, 0.9f, 1});
    c.rect({0.0f, -0.2f}, {0.04f, 0.03f}, {0.95f, 0.95f, 0.9f, 1});
    c.ellipse({-0.12f, 0.0f}, {0.06f, 0.1f}, withAlpha(kWhite, 0.5f));
}

void gift(Canvas& c, Color color, const Look& l) {
    Scoped bob(c, Affine::translate({0.0f, 0.03f * std::sin(l.time * 4.0f + l.seed * 6.0f)}));
    const Color ribbon{1.0f, 0.85f, 0.3f, 1};
    c.rect({0.0f, -0.13f}, {0.36f, 0.32f}, color);
    c.rect({0.18f, -0.13f}, {0.18f, 0.32f}, withAlpha(shade(color, 0.8f), 0.6f));
    c.rect({0.0f, 0.22f}, {0.42f, 0.08f}, shade(color, 1.15f));
    c.rect({0.0f, -0.05f}, {0.07f, 0.35f}, ribbon);
    for (int side = -1; side <= 1; side += 2) {
        const float sx = static_cast<float>(side);
        // A loop of the bow is first turned about its own centre and then moved into place.
        // Swapping the two would swing it around the middle of the box instead.
        Scoped tilt(c, Affine::translate({sx * 0.12f, 0.38f}).then(Affine::rotate(sx * 25.0f)));
        c.ellipse({0, 0}, {0.13f, 0.08f}, ribbon);
        c.ellipse({0, 0}, {0.06f, 0.035f}, shade(ribbon, 0.7f));
    }
    c.circle({0.0f, 0.36f}, 0.05f, shade(ribbon, 0.85f));
    const float tw = fract(l.time * 0.9f + l.seed);
    // Visible for 0.3 of each cycle of about 1.1 s, its points growing and shrinking with half a
    // sine wave.
    if (tw < 0.3f) c.polygon(star({-0.3f, 0.35f}, 0.14f * std::sin(tw / 0.3f * kPi), 0.03f, 4), kWhite);
}

// ---- plain shapes and UI pictures ------------------------------------------------------

void rectShape(Canvas& c, Color color, const Look&) { c.rect({0, 0}, {0.5f, 0.5f}, color); }
// Fills the box without correcting for the aspect, so in a wide box this becomes an ellipse.
void circleShape(Canvas& c, Color color, const Look&) { c.circle({0, 0}, 0.5f, color); }
// Uniform units keep the corners round. An aspect of 3 gives a half-width of 1.5, which the
// scaling brings back to 0.5, the full box.
void roundRectShape(Canvas& c, Color color, const Look& l) {
    Scoped u(c, uniform(l));
    c.roundRect({0, 0}, {l.aspect * 0.5f, 0.5f}, 0.18f, color);
}

// Shared by both sound icons, so the speaker does not shift when one replaces the other.
void speaker(Canvas& c, Color color) {
    c.rect({-0.24f, 0.0f}, {0.1f, 0.12f}, color);
    c.polygon({{-0.16f, 0.12f}, {0.04f, 0.3f}, {0.04f, -0.3f}, {-0.16f, -0.12f}}, color);
}
void soundOn(Canvas& c, Color color, const Look&) {
    speaker(c, color);
    // Waves open to the right, about 52 degrees above and below the axis, on the side of the
    // cone's wide end.
    c.arc({0.02f, 0.0f}, 0.16f, 0.05f, -0.9f, 0.9f, color);
    c.arc({0.02f, 0.0f}, 0.3f, 0.05f, -0.9f, 0.9f, color);
}
void soundOff(Canvas& c, Color color, const Look&) {
    speaker(c, color);
    // The cross keeps its own red but takes the alpha of the requested colour, so it fades with
    // the rest of the icon. The other icons with fixed colours do the same.
    c.line({0.14f, 0.12f}, {0.38f, -0.12f}, 0.07f, {0.95f, 0.3f, 0.25f, color.a});
    c.line({0.14f, -0.12f}, {0.38f, 0.12f}, 0.07f, {0.95f, 0.3f, 0.25f, color.a});
}
void pauseIcon(Canvas& c, Color color, const Look&) {
    c.roundRect({-0.14f, 0.0f}, {0.08f, 0.3f}, 0.04f, color);
    c.roundRect({0.14f, 0.0f}, {0.08f, 0.3f}, 0.04f, color);
}
// Reaches further right than left, which puts the triangle's centre of area close to 0 and makes
// it look centred.
void playIcon(Canvas& c, Color color, const Look&) { c.polygon({{-0.2f, 0.32f}, {0.32f, 0.0f}, {-0.2f, -0.32f}}, color); }
void closeIcon(Canvas& c, Color color, const Look&) {
    c.capsule({-0.25f, 0.25f}, {0.25f, -0.25f}, 0.12f, color);
    c.capsule({-0.25f, -0.25f}, {0.25f, 0.25f}, 0.12f, color);
}
void restartIcon(Canvas& c, Color color, const Look&) {
    // Leaves a gap of 0.8 radians around +x; the arrowhead is fixed to the arc's starting end at
    // 0.5.
    c.arc({0, 0}, 0.27f, 0.09f, 0.5f, 2.0f * kPi - 0.3f, color);
    const Vec2 end{0.27f * std::cos(0.5f), 0.27f * std::sin(0.5f)};
    c.triangle({end.x - 0.14f, end.y + 0.02f}, {end.x + 0.1f, end.y + 0.06f}, {end.x + 0.02f, end.y - 0.16f}, color);
}
void clockIcon(Canvas& c, Color color, const Look& l) {
    c.circle({0, 0}, 0.42f, color);
    c.circle({0, 0}, 0.35f, {0.15f, 0.15f, 0.2f, color.a});
    for (int i = 0; i < 12; ++i) {
        const float a = kPi * 2.0f * static_cast<float>(i) / 12.0f;
        c.circle({0.29f * std::cos(a), 0.29f * std::sin(a)}, 0.02f, color);
    }
    // Subtracting the time turns the hand clockwise from the top, one round in about 3.1 s. The
    // shorter hand stays upright.
    const float a = kPi * 0.5f - l.time * 2.0f;
    c.capsule({0, 0}, {0.24f * std::cos(a), 0.24f * std::sin(a)}, 0.05f, color);
    c.capsule({0, 0}, {0.0f, 0.16f}, 0.06f, color);
    c.circle({0, 0}, 0.05f, {0.95f, 0.3f, 0.25f, color.a});
}
void heart(Canvas& c, Color color, const Look&) {
    // An almost white colour counts as no tint and gives the default red, keeping the alpha.
    // Another colour is used as it is. starIcon applies the same rule with gold.
    const Color red = color.r > 0.99f && color.g > 0.99f && color.b > 0.99f ? Color{0.92f, 0.2f, 0.25f, color.a} : color;
    c.circle({-0.17f, 0.1f}, 0.2f, red);
    c.circle({0.17f, 0.1f}, 0.2f, red);
    c.polygon({{-0.36f, 0.04f}, {0.36f, 0.04f}, {0.0f, -0.38f}}, red);
    c.ellipse({-0.2f, 0.18f}, {0.07f, 0.05f}, withAlpha(kWhite, 0.5f * color.a));
}
void starIcon(Canvas& c, Color color, const Look&) {
    const Color gold = color.r > 0.99f && color.g > 0.99f && color.b > 0.99f ? withAlpha(kGold, color.a) : color;
    c.polygon(star({0, -0.03f}, 0.45f, 0.19f, 5), gold);
}
void lockIcon(Canvas& c, Color color, const Look&) {
    c.arc({0.0f, 0.08f}, 0.17f, 0.07f, 0.0f, kPi, color);
    // Short legs carry the half-circle of the shackle down to y = -0.02, below the body's upper
    // edge at 0.03, so no gap shows.
    c.rect({-0.17f, 0.04f}, {0.035f, 0.06f}, color);
    c.rect({0.17f, 0.04f}, {0.035f, 0.06f}, color);
    c.roundRect({0.0f, -0.17f}, {0.27f, 0.2f}, 0.05f, color);
    c.circle({0.0f, -0.14f}, 0.05f, {0.15f, 0.15f, 0.2f, color.a});
}
void shopIcon(Canvas& c, Color color, const Look&) {
    // The handle ends at y = 0.1, just under the bag's upper edge at 0.13, and the bag drawn next
    // covers the ends.
    c.arc({0.0f, 0.1f}, 0.14f, 0.06f, 0.0f, kPi, color);
    c.roundRect({0.0f, -0.12f}, {0.3f, 0.25f}, 0.06f, color);
    c.polygon(star({0.0f, -0.12f}, 0.12f, 0.05f, 5), {0.15f, 0.15f, 0.2f, color.a});
}
void videoIcon(Canvas& c, Color color, const Look&) {
    c.roundRect({-0.06f, 0.0f}, {0.3f, 0.22f}, 0.06f, color);
    c.polygon({{0.2f, 0.0f}, {0.44f, 0.18f}, {0.44f, -0.18f}}, color);
    c.polygon({{-0.14f, 0.1f}, {0.04f, 0.0f}, {-0.14f, -0.1f}}, {0.15f, 0.15f, 0.2f, color.a});
}
void checkIcon(Canvas& c, Color color, const Look&) {
    c.capsule({-0.3f, 0.0f}, {-0.08f, -0.22f}, 0.12f, color);
    // Starts exactly where the first stroke ends; the round caps of the two capsules form the
    // corner.
    c.capsule({-0.08f, -0.22f}, {0.32f, 0.26f}, 0.12f, color);
}
void arrowIcon(Canvas& c, Color color, const Look&) {
    c.polygon({{0.0f, 0.42f}, {0.32f, 0.06f}, {-0.32f, 0.06f}}, color);
    // The shaft reaches up to 0.08, slightly into the head that begins at 0.06, so their soft
    // edges leave no seam.
    c.rect({0.0f, -0.16f}, {0.12f, 0.24f}, color);
}

using Draw = void (*)(Canvas&, Color, const Look&);

// Keeps a drawing and its traits under one name, so a figure that can be drawn also has traits to
// report.
struct Figure {
    Draw draw;
    FigureTraits traits;
};

// Built on the first call and kept until the program ends, so references into it stay valid.
// Walkers use lambdas without captures, which convert to plain function pointers, to pass their
// kind. Of the cached entries, those with idles set (fast, bomber and coin) are the ones whose
// drawings read the Look's time; keep the two in agreement when changing either.
const std::unordered_map<std::string, Figure>& table() {
    static const std::unordered_map<std::string, Figure> figures = {
        {"zombie", {[](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Basic); }, {.shadow = true, .cached = true}}},
        {"armored", {[](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Armored); }, {.shadow = true, .cached = true}}},
        {"fast", {[](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Fast); }, {.shadow = true, .cached = true, .idles = true}}},
        {"bomber", {[](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Bomber); }, {.shadow = true, .cached = true, .idles = true}}},
        {"shooter", {[](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Shooter); }, {.shadow = true, .cached = true}}},
        {"boss", {[](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Boss); }, {.shadow = true, .cached = true}}},
        {"home", {home, {}}},
        {"barrier", {barrier, {}}},
        {"gun", {gun, {.shadow = true}}},
        {"tower", {tower, {.shadow = true}}},
        {"cliner", {cliner, {.shadow = true}}},
        {"bullet", {bullet, {.cached = true}}},
        {"coin", {coin, {.shadow = true, .cached = true, .idles = true}}},
        {"crystal", {crystal, {.shadow = true}}},
        {"blood", {blood, {.cached = true}}},
        {"explosion", {explosion, {}}},
        {"laser", {laser, {}}},
        {"poison", {poison, {}}},
        {"blade", {blade, {}}},
        {"missile", {missile, {}}},
        {"bottle", {bottle, {}}},
        {"gift", {gift, {.shadow = true}}},
        {"rect", {rectShape, {}}},
        {"circle", {circleShape, {}}},
        {"roundrect", {roundRectShape, {}}},
        {"sound_on", {soundOn, {}}},
        {"sound_off", {soundOff, {}}},
        {"pause", {pauseIcon, {}}},
        {"play", {playIcon, {}}},
        {"close", {closeIcon, {}}},
        {"restart", {restartIcon, {}}},
        {"clock", {clockIcon, {}}},
        {"heart", {heart, {}}},
        {"star", {starIcon, {}}},
        {"lock", {lockIcon, {}}},
        {"shop", {shopIcon, {}}},
        {"video", {videoIcon, {}}},
        {"check", {checkIcon, {}}},
        {"arrow", {arrowIcon, {}}},
    };
    return figures;
}

}  // namespace

// Names must match exactly. An unknown one draws nothing and returns false, leaving the choice of
// a substitute to the caller. The canvas transform has to map the unit box to the target
// beforehand.
bool drawFigure(Canvas& canvas, const std::string& name, Color color, const Look& look) {
    const auto& figures = table();
    const auto it = figures.find(name);
    if (it == figures.end()) return false;
    it->second.draw(canvas, color, look);
    return true;
}

// Call this before drawFigure, or the shadow ends up over the feet. `lifted` shrinks it to 70
// percent, from 0.3 by 0.07 to 0.21 by 0.049, with the same darkness.
void drawShadow(Canvas& canvas, bool lifted) {
    const float k = lifted ? 0.7f : 1.0f;
    canvas.ellipse({0.0f, -0.46f}, {0.3f * k, 0.07f * k}, {0, 0, 0, 0.28f});
}

// Returns null for an unknown name. Otherwise the pointer leads into the static table, so callers
// may keep it but must not free it.
const FigureTraits* figureTraits(const std::string& name) {
    const auto& figures = table();
    const auto it = figures.find(name);
    return it == figures.end() ? nullptr : &it->second.traits;
}

}  // namespace hg::sdl
