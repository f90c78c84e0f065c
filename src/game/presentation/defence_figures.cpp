// Buildings and defences: the home, the barrier, the gun, towers and the cliner.
#include "game/presentation/figures.hpp"

#include "game/presentation/figure_kit.hpp"

namespace hg::game {
namespace {

using namespace figure;

// Where a house's chimney stands, `w` being the house's half width.
Vec2 chimneyOf(float w) { return {w * 0.5f, 0.33f}; }

// One house, `w` half wide (uniform units), centred on x = 0.
void house(Canvas& c, Color wall, Color roof, float w, bool chimney) {
    const Color brick{0.55f, 0.3f, 0.25f, 1};
    if (chimney) {
        // Behind the roof.
        const Vec2 chim = chimneyOf(w);
        c.rect(chim, {0.05f, 0.1f}, brick);
        c.rect({chim.x, chim.y + 0.1f}, {0.065f, 0.02f}, shade(brick, 0.7f));
    }
    // Walls with board lines.
    const float wallTop = 0.12f;
    const float wallBottom = -0.47f;
    const Vec2 wc{0.0f, (wallTop + wallBottom) * 0.5f};
    const Vec2 wh{w * 0.82f, (wallTop - wallBottom) * 0.5f};
    c.rect(wc, wh, wall);
    for (int i = 1; i < 6; ++i) {
        const float y = wallBottom + (wallTop - wallBottom) * static_cast<float>(i) / 6.0f;
        c.rect({0.0f, y}, {wh.x, 0.006f}, withAlpha(shade(wall, 0.7f), 0.5f));
    }
    c.rect({0.0f, wallBottom + 0.1f}, {wh.x, 0.1f}, withAlpha(shade(wall, 0.8f), 0.35f));
    // Roof over the walls, with tile rows.
    c.polygon({{-w, wallTop - 0.02f}, {w, wallTop - 0.02f}, {w * 0.25f, 0.48f}, {-w * 0.25f, 0.48f}}, roof);
    for (int i = 1; i < 4; ++i) {
        const float t = static_cast<float>(i) / 4.0f;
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
struct Row {
    float w;  // half the row's width, uniform units
    int houses;
    float span;  // the width each house stands on
};

Row rowOf(const Look& l) {
    const float w = l.aspect * 0.5f;
    const int houses = std::max(1, static_cast<int>(std::lround(l.aspect / 1.8f)));
    return {w, houses, 2.0f * w / static_cast<float>(houses)};
}

// `each(i, houses, halfWidth)` draws house i, placed.
template <class Each>
void forEachHouse(Canvas& c, const Look& l, Each each) {
    Scoped u(c, uniform(l));
    const Row r = rowOf(l);
    for (int i = 0; i < r.houses; ++i) {
        Scoped at(c, Affine::translate({-r.w + r.span * (static_cast<float>(i) + 0.5f), 0.0f}));
        each(i, r.houses, r.span * 0.5f - (r.houses == 1 ? 0.0f : 0.04f));
    }
}

const Color kRoofs[3] = {{0.68f, 0.24f, 0.2f, 1}, {0.32f, 0.38f, 0.5f, 1}, {0.5f, 0.32f, 0.2f, 1}};
Color roofOf(int i, int houses) { return kRoofs[(i + houses / 2) % 3]; }

// The dust of a fall, `t` seconds after it: puffs roll out of the rubble along the
// whole row, swell as they rise and thin out, gone after a second and a half.
void collapseDust(Canvas& c, float w, float t, float seed) {
    const Color dust{0.72f, 0.66f, 0.56f, 1};
    const int puffs = std::max(6, static_cast<int>(w * 5.0f));
    for (int i = 0; i < puffs; ++i) {
        const float k = clamp01((t - 0.12f * hash(seed, i + 70)) / 1.3f);
        if (k <= 0.0f || k >= 1.0f) continue;
        const float x = -w + 2.0f * w * (static_cast<float>(i) + hash(seed, i + 90)) / static_cast<float>(puffs);
        const float drift = (hash(seed, i + 110) - 0.5f) * 0.5f * k;
        const float alpha = 0.55f * (1.0f - k) * std::min(1.0f, k * 6.0f);  // billows up, then thins out
        c.circle({x + drift, -0.42f + 0.55f * k}, 0.12f + 0.3f * std::sqrt(k), withAlpha(shade(dust, 0.85f + 0.3f * hash(seed, i)), alpha));
    }
}

// What a fallen row leaves at its foot: a heap of rubble, mostly wall and a few roof
// tiles of the house that stood there, grown as the houses come `down` (0..1).
void rubble(Canvas& c, Color wall, const Look& l, float down) {
    Scoped u(c, uniform(l));
    const Row r = rowOf(l);
    const int stones = r.houses * 7;
    for (int i = 0; i < stones; ++i) {
        const float x = -r.w + 2.0f * r.w * (static_cast<float>(i) + hash(l.seed, i + 130)) / static_cast<float>(stones);
        const float size = (0.05f + 0.07f * hash(l.seed, i + 150)) * std::min(1.0f, down * 1.5f);
        const int under = std::clamp(static_cast<int>((x + r.w) / r.span), 0, r.houses - 1);
        const Color stone = i % 3 == 0 ? shade(roofOf(under, r.houses), 0.55f) : shade(wall, 0.55f + 0.25f * hash(l.seed, i + 170));
        c.ellipse({x, -0.47f + size * 0.5f}, {size * 1.4f, size}, stone);
    }
    collapseDust(c, r.w, l.broken, l.seed);
}

// Broken, each house slumps onto its foot within 0.7 s, tipping its own way, onto a
// heap of rubble, in a cloud of dust.
void home(Canvas& c, Color wall, const Look& l) {
    const float fall = l.broken >= 0.0f ? clamp01(l.broken / 0.7f) : 0.0f;
    const float down = fall * fall;  // slow to give, then all at once
    forEachHouse(c, l, [&](int i, int houses, float w) {
        const float tip = (hash(l.seed, i + 50) < 0.5f ? -1.0f : 1.0f) * (6.0f + 10.0f * hash(l.seed, i + 60)) * down;
        // Squashed about the foot, so it sinks into its own rubble instead of off the ground.
        Scoped slump(c, Affine::translate({0.0f, -0.5f})
                            .then(Affine::rotate(tip))
                            .then(Affine::scale({1.0f + 0.12f * down, 1.0f - 0.7f * down}))
                            .then(Affine::translate({0.0f, 0.5f})));
        const float tone = houses == 1 ? 1.0f : 0.92f + 0.16f * hash(0.37f, i);
        house(c, shade(wall, tone), roofOf(i, houses), w, i % 2 == 0);
    });
    if (l.broken >= 0.0f) rubble(c, wall, l, down);
}

// The home's moving part: smoke drifting up from every chimney. It rises clear of the
// roofs, so it can be drawn over the houses. A fallen home has no fires left.
void homeSmoke(Canvas& c, Color, const Look& l) {
    if (l.broken >= 0.0f) return;
    forEachHouse(c, l, [&](int i, int, float w) {
        if (i % 2 != 0) return;
        const Vec2 chim = chimneyOf(w);
        for (int k = 0; k < 3; ++k) {
            const float t = fract(l.time * 0.35f + static_cast<float>(k) / 3.0f);
            c.circle({chim.x + std::sin(t * 5.0f + static_cast<float>(k)) * 0.03f + t * 0.08f, chim.y + 0.14f + t * 0.3f},
                     0.03f + t * 0.05f, {0.8f, 0.8f, 0.82f, 0.45f * (1.0f - t)});
        }
    });
}

void barrier(Canvas& c, Color wood, const Look& l) {
    Scoped u(c, uniform(l));
    const float w = l.aspect * 0.5f;
    const int spans = std::max(1, static_cast<int>(std::lround(l.aspect / 1.4f)));
    const float span = 2.0f * w / static_cast<float>(spans);
    const float shakeX = l.shake * 0.06f * std::sin(l.time * 70.0f);
    const Color post = shade(wood, 0.7f);
    const auto piece = [&](int i, float fall) {
        // A broken span drops and tips over, each its own way.
        const float x = -w + span * (static_cast<float>(i) + 0.5f);
        const float dir = hash(l.seed, i) < 0.5f ? -1.0f : 1.0f;
        const float angle = fall > 0.0f ? dir * (15.0f + 35.0f * hash(l.seed, i + 9)) * std::min(1.0f, fall / 0.25f) : 0.0f;
        const float drop = fall > 0.0f ? 0.8f * fall * fall : 0.0f;
        return Affine::translate({x + shakeX, -drop}).then(Affine::rotate(angle));
    };
    const float fall = l.broken;
    const float fade = fall > 0.0f ? clamp01(1.0f - (fall - 0.4f) / 0.6f) : 1.0f;
    for (int i = 0; i < spans; ++i) {
        Scoped p(c, piece(i, fall));
        const float half = span * 0.5f;
        for (int k = 0; k < 2; ++k) {
            const float y = k == 0 ? 0.18f : -0.17f;
            const Color plank = withAlpha(shade(wood, 0.9f + 0.2f * hash(l.seed, i * 2 + k)), fade);
            c.rect({0.0f, y}, {half, 0.15f}, plank);
            c.rect({0.0f, y - 0.12f}, {half, 0.03f}, withAlpha(shade(wood, 0.7f), 0.6f * fade));
            c.rect({(hash(l.seed, i + k * 5) - 0.5f) * half, y + 0.03f}, {half * 0.5f, 0.008f}, withAlpha(shade(wood, 0.6f), 0.6f * fade));
            if (l.damaged) {
                const float cx = (hash(l.seed, i * 3 + k + 40) - 0.5f) * half * 1.4f;
                c.line({cx, y + 0.13f}, {cx + 0.05f, y + 0.03f}, 0.02f, withAlpha(kDark, 0.8f * fade));
                c.line({cx + 0.05f, y + 0.03f}, {cx - 0.02f, y - 0.09f}, 0.02f, withAlpha(kDark, 0.8f * fade));
            }
        }
    }
    for (int i = 0; i <= spans; ++i) {
        const float x = -w + span * static_cast<float>(i);
        const float tilt = fall > 0.0f ? (hash(l.seed, i + 20) - 0.5f) * 50.0f * std::min(1.0f, fall / 0.3f) : 0.0f;
        Scoped p(c, Affine::translate({std::clamp(x, -w + 0.1f, w - 0.1f) + shakeX, -0.5f}).then(Affine::rotate(tilt)));
        c.rect({0.0f, 0.45f}, {0.08f, 0.45f}, withAlpha(post, fade));
        // Sharpened stakes on top of every post.
        c.triangle({-0.08f, 0.9f}, {0.08f, 0.9f}, {0.0f, 1.05f}, withAlpha(shade(post, 1.15f), fade));
        for (int k = 0; k < 2; ++k) c.circle({0.0f, k == 0 ? 0.68f : 0.33f}, 0.025f, withAlpha(kDark, fade));
    }
}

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
    c.rect({0.0f, (0.0f + tip.y) * 0.5f}, {0.065f, (tip.y - 0.0f) * 0.5f}, metal);
    c.rect({-0.025f, (0.0f + tip.y) * 0.5f}, {0.012f, (tip.y - 0.0f) * 0.5f}, shade(metal, 1.3f));
    c.rect({0.0f, tip.y - 0.03f}, {0.085f, 0.035f}, shade(metal, 0.5f));
    c.roundRect({0.0f, -0.1f + back * 0.4f}, {0.19f, 0.17f}, 0.07f, accent);
    c.rect({0.0f, -0.1f + back * 0.4f}, {0.19f, 0.025f}, shade(accent, 0.6f));
    c.circle({0.0f, -0.02f + back * 0.4f}, 0.035f, {0.9f, 0.2f, 0.15f, 1});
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
            const float y = -0.42f + fract(static_cast<float>(i) / 7.0f - l.time * 1.5f) * 0.76f;
            c.rect({x, y}, {0.1f, 0.012f}, {0.35f, 0.35f, 0.38f, 1});
        }
    }
    c.roundRect({0.0f, -0.08f}, {0.27f, 0.34f}, 0.06f, body);
    c.rect({0.0f, -0.36f}, {0.27f, 0.04f}, {0.15f, 0.15f, 0.15f, 1});
    for (int i = 0; i < 4; ++i) c.rect({-0.2f + static_cast<float>(i) * 0.13f, -0.36f}, {0.03f, 0.04f}, kGold);
    c.roundRect({0.0f, -0.12f}, {0.16f, 0.14f}, 0.04f, shade(body, 0.7f));
    c.roundRect({0.0f, -0.06f}, {0.12f, 0.06f}, 0.03f, {0.55f, 0.8f, 0.95f, 1});
    const float blink = std::fmod(l.time, 0.6f) < 0.3f ? 1.0f : 0.2f;
    c.circle({0.0f, -0.2f}, 0.03f, {1.0f, 0.55f, 0.1f, blink});
    c.line({-0.2f, 0.2f}, {-0.15f, 0.38f}, 0.04f, kSteel);
    c.line({0.2f, 0.2f}, {0.15f, 0.38f}, 0.04f, kSteel);
    // The sweeping blade in front.
    c.roundRect({0.0f, 0.42f}, {0.48f, 0.06f}, 0.03f, kSteel);
    c.rect({0.0f, 0.47f}, {0.48f, 0.015f}, shade(kSteel, 1.3f));
}

}  // namespace

void addDefenceFigures(Figures& f) {
    // Held: drawn once a look. The barrier's stakes stand half its height above its box;
    // the gun's muzzle flash reaches a fifth of its size beyond it.
    f.add("home", home, {.held = true, .moving = homeSmoke});
    f.add("barrier", barrier, {.fillsRect = true, .held = true, .reach = 0.6f});
    f.add("gun", gun, {.shadow = true, .held = true, .reach = 0.25f});
    f.add("tower", tower, {.shadow = true});
    f.add("cliner", cliner, {.shadow = true});
}

}  // namespace hg::game
