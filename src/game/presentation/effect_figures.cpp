// Projectiles, pick-ups and effects.
#include "game/presentation/figures.hpp"

#include "game/presentation/figure_kit.hpp"

namespace hg::game {
namespace {

using namespace figure;

// Draws shots, pick-ups and effects as flat shapes on a canvas, in a box about one unit wide and
// high, centred on the origin with y pointing up. Nothing is kept between calls: a picture follows
// from its colour and its Look, where time drives motion and the seed sets one copy apart from
// another. Shapes are painted back to front, so reordering calls changes what covers what. Scoped
// transforms nest and undo themselves at the end of their block. Some drawings reuse others with a
// changed clock or transform, and addEffectFigures at the end binds the functions to the names
// they are requested by.
void bullet(Canvas& c, Color color, const Look&) {
    c.ellipse({0, 0}, {0.5f, 0.5f}, withAlpha(color, 0.25f));
    c.triangle({-0.22f, 0.05f}, {0.22f, 0.05f}, {0.0f, -0.5f}, withAlpha(color, 0.45f));
    c.capsule({0.0f, -0.22f}, {0.0f, 0.28f}, 0.36f, mix(color, kWhite, 0.3f));
    c.capsule({0.0f, -0.1f}, {0.0f, 0.26f}, 0.16f, withAlpha(kWhite, 0.9f));
}

// Enemy shots fall down the field: a round glob with a dark rim and a smoky trail
// above it, never the gun's upward streak of light. The rim keeps it readable on
// any ground and for eyes that do not tell red from yellow.
void enemyBullet(Canvas& c, Color color, const Look& l) {
    // Four whole waves a second, so the pose at time 1 matches the one at time 0. A fractional
    // rate would break the one-second loop that the cached registration relies on.
    const float wobble = 0.03f * std::sin(l.time * 2.0f * kPi * 4.0f + l.seed * 6.0f);
    c.triangle({-0.2f, 0.05f}, {0.2f, 0.05f}, {0.0f, 0.5f}, withAlpha(shade(color, 0.6f), 0.45f));
    // Rim and body take the same wobble, so the rim stays 0.08 wide while the glob swells and
    // shrinks.
    c.circle({0.0f, -0.08f}, 0.4f + wobble, kDark);
    c.circle({0.0f, -0.08f}, 0.32f + wobble, color);
    c.circle({0.0f, -0.12f}, 0.16f, mix(color, kFlame, 0.5f));
    c.circle({-0.1f, 0.02f}, 0.07f, withAlpha(kWhite, 0.7f));
}

// The third boss's shot: bigger, spiked and turning, so it reads as the boss's at a glance.
void bossBullet(Canvas& c, Color color, const Look& l) {
    c.triangle({-0.16f, 0.1f}, {0.16f, 0.1f}, {0.0f, 0.5f}, withAlpha(shade(color, 0.6f), 0.4f));
    // Both stars share a centre and a turn; give them different angles and the dark border would
    // no longer follow the spikes.
    c.polygon(star({0.0f, -0.06f}, 0.44f, 0.26f, 6, l.time * 2.0f * kPi), kDark);
    c.polygon(star({0.0f, -0.06f}, 0.36f, 0.2f, 6, l.time * 2.0f * kPi), color);
    c.circle({0.0f, -0.06f}, 0.14f, mix(color, kWhite, 0.6f));
}

void coin(Canvas& c, Color color, const Look& l) {
    // The width factor imitates a disc turning about its upright axis. abs() halves the cosine's
    // two-second period to one second, and the 0.15 floor keeps a thin edge visible when the
    // cosine passes zero.
    const float spin = std::max(0.15f, std::abs(std::cos(l.time * kPi + l.seed * 6.0f)));  // half a turn a second
    const Color gold = mix(kGold, color, 0.15f);
    {
        // Only the coin's face is squeezed: the block ends before the sparkle, which would
        // otherwise narrow along with it.
        Scoped s(c, Affine::scale({spin, 1.0f}));
        c.circle({0, 0}, 0.48f, shade(gold, 0.65f));
        c.circle({0, 0}, 0.4f, gold);
        c.ring({0, 0}, 0.31f, 0.04f, shade(gold, 0.8f));
        c.polygon(star({0, 0}, 0.2f, 0.09f, 5), shade(gold, 1.2f));
        c.ellipse({-0.15f, 0.17f}, {0.12f, 0.07f}, withAlpha(kWhite, 0.5f));
    }
    // The sparkle shows for the first fifth of each second. Its size follows half a sine wave,
    // from 0 up to 0.18 at tw = 0.1 and back to 0, so it neither pops in nor out.
    const float tw = fract(l.time + l.seed);
    if (tw < 0.2f) {
        const float s = std::sin(tw / 0.2f * kPi) * 0.18f;
        c.polygon(star({0.3f, 0.32f}, s, s * 0.2f, 4), kWhite);
    }
}

void crystal(Canvas& c, Color color, const Look& l) {
    // Moves the whole gem, sparkle included, since the scope lasts to the end of the function.
    Scoped bob(c, Affine::translate({0.0f, 0.04f * std::sin(l.time * 3.0f + l.seed * 6.0f)}));
    const Color gem = mix({0.3f, 0.85f, 1.0f, 1}, color, 0.5f);
    c.polygon({{-0.42f, 0.1f}, {-0.22f, 0.38f}, {0.22f, 0.38f}, {0.42f, 0.1f}}, shade(gem, 1.25f));
    // This facet spans the full lower half as a base; the next two repaint its middle lighter and
    // its right side darker, leaving the plain colour on the left.
    c.polygon({{-0.42f, 0.1f}, {0.42f, 0.1f}, {0.0f, -0.46f}}, gem);
    c.polygon({{-0.14f, 0.1f}, {0.14f, 0.1f}, {0.0f, -0.46f}}, shade(gem, 1.15f));
    c.polygon({{0.14f, 0.1f}, {0.42f, 0.1f}, {0.0f, -0.46f}}, shade(gem, 0.75f));
    c.polygon({{-0.22f, 0.38f}, {0.0f, 0.1f}, {0.22f, 0.38f}}, shade(gem, 1.45f));
    const float tw = 0.5f + 0.5f * std::sin(l.time * 4.0f + l.seed * 9.0f);
    c.polygon(star({-0.18f, 0.26f}, 0.12f * tw, 0.025f, 4), kWhite);
}

// The gem as a picture that holds still, for a screen at rest (the crystal panel): no bob,
// its sparkle at the brightest.
void crystalStill(Canvas& c, Color color, const Look& l) {
    // Works on a copy with fixed seed and time. At π/8 the sparkle term is 0.5 + 0.5 · sin(π/2) =
    // 1, its peak, while the bob freezes at 0.04 · sin(3π/8), about 0.037 up. Changing the rates
    // in crystal() means choosing this time again.
    Look still = l;
    still.seed = 0.0f;
    still.time = kPi / 8.0f;
    crystal(c, color, still);
}

// The splat reads the seed but no time, so a copy keeps its shape from frame to frame. The offsets
// added to i give every angle, distance and size its own hash index; overlapping them would tie
// those values together.
void blood(Canvas& c, Color color, const Look& l) {
    const Color dark = shade(color, 0.75f);
    c.ellipse({0, 0}, {0.3f, 0.26f}, color);
    for (int i = 0; i < 6; ++i) {
        // One lobe per 60-degree sector, moved within it by the hash, so the lobes vary yet still
        // surround the pool. The droplets below take free angles and may bunch up.
        const float a = kPi * 2.0f * (static_cast<float>(i) + hash(l.seed, i)) / 6.0f;
        const float d = 0.2f + 0.12f * hash(l.seed, i + 10);
        c.circle({std::cos(a) * d, std::sin(a) * d}, 0.08f + 0.08f * hash(l.seed, i + 20), color);
    }
    for (int i = 0; i < 4; ++i) {
        const float a = kPi * 2.0f * hash(l.seed, i + 30);
        const float d = 0.38f + 0.08f * hash(l.seed, i + 40);
        c.circle({std::cos(a) * d, std::sin(a) * d}, 0.025f + 0.03f * hash(l.seed, i + 50), color);
    }
    c.ellipse({0.02f, -0.02f}, {0.16f, 0.13f}, dark);
    c.ellipse({-0.08f, 0.08f}, {0.06f, 0.04f}, withAlpha(kWhite, 0.25f));
}

// Also drawn over bombers and bosses that blow up: `t` seconds into the blast.
void blast(Canvas& c, Color color, float t, float seed) {
    // Progress runs from 0 to 1 over 0.7 seconds. At t = 0.35, p is 0.5: the shock ring has radius
    // 0.325, width 0.03 and alpha 0.4.
    const float p = clamp01(t / 0.7f);
    c.ellipse({0, 0}, {0.45f, 0.4f}, {0.1f, 0.08f, 0.06f, 0.35f});
    // The scorch mark is painted before this return, so it stays on the ground after the fire has
    // ended.
    if (p >= 1.0f) return;
    const Color hot = mix(kFlame, color, 0.2f);
    c.ring({0, 0}, 0.15f + 0.35f * p, 0.06f * (1.0f - p), {1, 1, 1, 0.8f * (1.0f - p)});
    for (int i = 0; i < 7; ++i) {
        const float a = kPi * 2.0f * (static_cast<float>(i) + hash(seed, i)) / 7.0f;
        const float d = 0.05f + 0.22f * p;
        // Fireballs cool from hot to dark red; the outer mix is complete at p = 2/3, after which
        // only the inner one still changes the colour.
        const Color ball = mix(hot, mix(kFire, {0.5f, 0.1f, 0.05f, 1}, p), std::min(1.0f, p * 1.5f));
        c.circle({std::cos(a) * d, std::sin(a) * d}, (0.2f - 0.08f * p) * (0.8f + 0.4f * hash(seed, i + 7)),
                 withAlpha(ball, 1.0f - p * p));
    }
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
        // The outer end moves faster than the inner one, so a spark stretches from 0.05 to 0.15
        // long as it flies and fades, ending slightly outside the unit box.
        c.line(d * (0.15f + 0.3f * p), d * (0.2f + 0.4f * p), 0.02f, withAlpha(kFlame, 1.0f - p));
    }
}

// A burst of zero or more is used as the blast's clock; a negative one falls back to the figure's
// age.
void explosion(Canvas& c, Color color, const Look& l) { blast(c, color, l.burst >= 0.0f ? l.burst : l.age, l.seed); }

void laser(Canvas& c, Color color, const Look& l) {
    const float flicker = 0.85f + 0.15f * std::sin(l.time * 60.0f);
    c.rect({0, 0}, {0.5f, 0.5f}, withAlpha(color, 0.3f * flicker));
    c.rect({0, 0}, {0.5f, 0.3f}, withAlpha(color, 0.7f * flicker));
    c.rect({0, 0}, {0.5f, 0.1f}, withAlpha(mix(color, kWhite, 0.8f), flicker));
    // The beam's bands above stretch with the box, but the circles below must stay round, so the
    // units change here. The aspect is a divisor and must not be zero.
    Scoped u(c, uniform(l));
    const float w = l.aspect * 0.5f;
    for (int i = 0; i < 10; ++i) {
        // fract() wraps a mote from the right end back to the left. With aspect 8, w is 4 and a
        // fraction of 0.25 gives x = -2. Speeds are 0.3 to 1.3 beam lengths a second.
        const float x = -w + 2.0f * w * fract(hash(l.seed, i) + l.time * (0.3f + hash(l.seed, i + 5)));
        const float y = (hash(l.seed, i + 9) - 0.5f) * 0.8f;
        c.circle({x, y}, 0.05f + 0.05f * hash(l.seed, i + 3), withAlpha(mix(color, kWhite, 0.6f), 0.8f));
    }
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
        // One bubble cycle lasts 1.25 seconds, and the 0.21 steps keep the six out of phase.
        const float t = fract(l.time * 0.8f + static_cast<float>(i) * 0.21f + l.seed);
        const Vec2 at{(hash(l.seed, i + 10) - 0.5f) * 0.6f, (hash(l.seed, i + 20) - 0.5f) * 0.45f};
        // The bubble grows to radius 0.08 at t = 0.8, then a ring takes over at that same radius,
        // so the pop has no jump. At t = 0.9 the ring has radius 0.12 and alpha 0.4.
        if (t < 0.8f) {
            const float r = 0.02f + 0.06f * t / 0.8f;
            c.circle(at, r, shade(color, 1.25f));
            c.circle({at.x - r * 0.3f, at.y + r * 0.3f}, r * 0.3f, withAlpha(kWhite, 0.6f));
        } else {
            c.ring(at, 0.08f + (t - 0.8f) * 0.4f, 0.015f, withAlpha(shade(color, 1.4f), (1.0f - t) * 4.0f));
        }
        // The vapour runs half a cycle away from its bubble, rising 0.5 while it fades to nothing.
        const float v = fract(t + 0.5f);
        c.circle({at.x, at.y + v * 0.5f}, 0.04f, withAlpha(shade(color, 1.3f), 0.3f * (1.0f - v)));
    }
}

void blade(Canvas& c, Color color, const Look& l) {
    const Color metal = mix({0.78f, 0.8f, 0.85f, 1}, color, 0.25f);
    c.circle({0, 0}, 0.5f, withAlpha(metal, 0.2f));
    // Angles here are in degrees, unlike the radians given to sin and cos: 900 a second is two and
    // a half turns.
    Scoped spin(c, Affine::rotate(-l.time * 900.0f));
    constexpr int kTeeth = 12;
    for (int i = 0; i < kTeeth; ++i) {
        const float a = kPi * 2.0f * static_cast<float>(i) / kTeeth;
        // A tooth's root covers 60% of its 30-degree step: the first runs from 0 to 18 degrees
        // with its tip at 0, giving a slanted saw edge. The roots at 0.36 lie under the disc of
        // radius 0.4 painted afterwards.
        const float b = a + kPi * 2.0f / kTeeth * 0.6f;
        c.triangle({0.36f * std::cos(a), 0.36f * std::sin(a)}, {0.5f * std::cos(a), 0.5f * std::sin(a)},
                   {0.36f * std::cos(b), 0.36f * std::sin(b)}, shade(metal, 0.85f));
    }
    c.circle({0, 0}, 0.4f, metal);
    c.ring({0, 0}, 0.28f, 0.03f, shade(metal, 0.7f));
    c.polygon({{-0.05f, 0.37f}, {0.05f, 0.37f}, {0.05f, 0.12f}, {-0.05f, 0.12f}}, withAlpha(kWhite, 0.35f));
    c.circle({0, 0}, 0.1f, {0.25f, 0.25f, 0.28f, 1});
    for (int i = 0; i < 4; ++i) {
        const float a = kPi * 0.5f * static_cast<float>(i);
        c.circle({0.06f * std::cos(a), 0.06f * std::sin(a)}, 0.018f, kSteel);
    }
}

void missile(Canvas& c, Color color, const Look& l) {
    // Applied before the first shape so flame, fins and body keep their proportions in a box that
    // isn't square. The missile points up; callers that need another heading must turn it.
    Scoped u(c, uniform(l));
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

// A missile's strike zone: the missile drops onto the point in its first moments,
// nose down over a growing mark, and then bursts. The zone's damage lands at once,
// so the fall is kept short enough that the burst still reads as the hit.
constexpr float kStrikeFall = 0.2f;

void missileStrike(Canvas& c, Color color, const Look& l) {
    if (l.age >= kStrikeFall) {
        // The fall's duration is subtracted so the blast starts from its own zero, at full flash.
        blast(c, color, l.age - kStrikeFall, l.seed);
        return;
    }
    const float k = l.age / kStrikeFall;
    // At age 0.1, k is 0.5 and the height 1.4 · 0.75 = 1.05: half the time has passed but only a
    // quarter of the drop.
    const float height = 1.4f * (1.0f - k * k);  // falling faster as it comes down
    c.ellipse({0, 0}, {0.12f + 0.2f * k, 0.1f + 0.16f * k}, {0.1f, 0.08f, 0.06f, 0.25f + 0.3f * k});
    c.line({0.0f, height + 0.1f}, {0.0f, height + 0.7f}, 0.06f, {0.8f, 0.8f, 0.8f, 0.35f});
    // Points are scaled first, then turned nose down, then lifted. With the lift applied before
    // the scale or turn, the height would shrink or point downwards. The mark and streak are drawn
    // earlier to stay outside this transform.
    Scoped fall(c, Affine::translate({0.0f, height}).then(Affine::rotate(180.0f)).then(Affine::scale({0.34f, 0.34f})));
    missile(c, color, l);
}

void bottle(Canvas& c, Color color, const Look& l) {
    // The seed shifts the starting angle, so bottles thrown together don't tumble in step.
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
        // Moving first and rotating second tilts a bow loop about its own centre, mirrored by the
        // sign of sx. The scope closes on each pass, so the second loop doesn't inherit the first
        // one's tilt, while both keep the gift's bob.
        Scoped tilt(c, Affine::translate({sx * 0.12f, 0.38f}).then(Affine::rotate(sx * 25.0f)));
        c.ellipse({0, 0}, {0.13f, 0.08f}, ribbon);
        c.ellipse({0, 0}, {0.06f, 0.035f}, shade(ribbon, 0.7f));
    }
    c.circle({0.0f, 0.36f}, 0.05f, shade(ribbon, 0.85f));
    const float tw = fract(l.time * 0.9f + l.seed);
    if (tw < 0.3f) c.polygon(star({-0.3f, 0.35f}, 0.14f * std::sin(tw / 0.3f * kPi), 0.03f, 4), kWhite);
}

}  // namespace

// The strings are lookup keys, so renaming one also means changing whatever asks for it. The
// bullet ignores its Look and is cached without idles; a cached drawing that starts to read time
// needs a matching pose cycle.
void addEffectFigures(Figures& f) {
    f.add("bullet", bullet, {.cached = true});
    // Their wobble and spin repeat every second: drawn once per pose, like the coins.
    f.add("enemy_bullet", enemyBullet, {.cached = true, .idles = true});
    f.add("boss_bullet", bossBullet, {.cached = true, .idles = true});
    f.add("coin", coin, {.shadow = true, .cached = true, .idles = true, .growsIn = true});
    f.add("crystal", crystal, {.shadow = true, .growsIn = true});
    f.add("crystal_still", crystalStill, {.held = true});
    f.add("blood", blood, {.cached = true, .growsIn = true});
    // From here to the bottle nothing is cached: these drawings follow a blast's clock or run at
    // rates that don't come round each second, such as the blade's 2.5 turns.
    f.add("explosion", explosion);
    f.add("laser", laser, {.fillsRect = true});
    f.add("poison", poison);
    f.add("blade", blade);
    f.add("missile", missile);
    f.add("missile_strike", missileStrike);
    f.add("bottle", bottle);
    f.add("gift", gift, {.shadow = true, .growsIn = true});
}

}  // namespace hg::game
