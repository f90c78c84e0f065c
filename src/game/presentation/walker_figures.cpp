// The walkers: one body plan, with each kind's own build and gear.
#include "game/presentation/figures.hpp"

#include "game/presentation/figure_kit.hpp"

namespace hg::game {
namespace {

using namespace figure;

Color zombieSkin(float seed) { return mix({0.5f, 0.72f, 0.36f, 1}, {0.62f, 0.68f, 0.5f, 1}, seed * 0.7f); }

// ---- the walkers: one body plan, with each kind's own build and gear ------------------

enum class Walker { Basic, Armored, Fast, Bomber, Shooter, Boss };

struct Build {
    float girth;   // torso half-width
    float stride;  // leg swing
    float headY;
    float headR;
    Color eye;
};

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
        const float x = at.x + (static_cast<float>(i) - 1.0f) * r * 0.45f + (hash(l.seed, i) - 0.5f) * r * 0.2f;
        c.triangle({x - r * 0.18f, at.y + r * 0.82f}, {x + r * 0.18f, at.y + r * 0.82f},
                   {x + (hash(l.seed, i + 7) - 0.5f) * r * 0.5f, at.y + r * 1.18f}, {0.2f, 0.22f, 0.15f, 1});
    }
    if (l.seed > 0.5f) {
        const Vec2 s0{at.x + r * 0.35f, at.y - r * 0.15f};
        const Vec2 s1{at.x + r * 0.75f, at.y + r * 0.2f};
        c.line(s0, s1, r * 0.07f, {0.2f, 0.25f, 0.15f, 1});
        for (int i = 1; i < 4; ++i) {
            const Vec2 p = s0 + (s1 - s0) * (static_cast<float>(i) / 4.0f);
            c.line({p.x - r * 0.08f, p.y + r * 0.08f}, {p.x + r * 0.08f, p.y - r * 0.08f}, r * 0.05f, {0.2f, 0.25f, 0.15f, 1});
        }
    }
}

void walker(Canvas& c, Color color, const Look& l, Walker kind) {
    const Build b = buildOf(kind);
    const bool boss = kind == Walker::Boss;
    const Color skin = boss ? mix(color, zombieSkin(l.seed), 0.25f) : kind == Walker::Fast ? Color{0.72f, 0.76f, 0.58f, 1}
                                                                                          : zombieSkin(l.seed);
    const Color shirt = boss ? shade(color, 0.7f) : color;
    const Color trousers = shade(mix(color, {0.25f, 0.25f, 0.35f, 1}, 0.75f), 0.8f);
    const float swing = std::sin(l.walk) * l.moving;
    const float bob = std::abs(std::cos(l.walk)) * 0.015f * l.moving;
    // The attack: a lunge towards the home with the arms up, once a cycle while it lasts.
    const float lunge = l.attack >= 0.0f ? 0.5f - 0.5f * std::cos(2.0f * kPi * l.attack / kAttackCycle) : 0.0f;
    const float recoil = l.shot >= 0.0f && l.shot < 0.15f ? 1.0f - l.shot / 0.15f : 0.0f;
    Scoped pose(c, Affine::translate({0.0f, -0.06f * lunge + 0.03f * recoil + bob}));

    // Legs, with the feet lifting in turn.
    const float hipY = boss ? -0.2f : -0.16f;
    for (int side = -1; side <= 1; side += 2) {
        const float sx = static_cast<float>(side);
        const float lift = std::max(0.0f, sx * swing) * 0.06f * b.stride;
        const Vec2 hip{sx * b.girth * 0.55f, hipY};
        const Vec2 foot{sx * (b.girth * 0.6f + 0.02f), -0.43f + lift};
        c.capsule(hip, foot, boss ? 0.16f : 0.1f, trousers);
        c.ellipse({foot.x + sx * 0.015f, foot.y - 0.02f}, {boss ? 0.09f : 0.06f, 0.035f}, kDark);
    }

    const float shoulderY = 0.12f;
    const float armW = boss ? 0.16f : kind == Walker::Fast ? 0.07f : 0.085f;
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
                // One hand on the gun held low; the other raised high, the shooter's
                // mark in a crowd, jerking down at each shot.
                hand = side < 0 ? Vec2{-0.06f, -0.1f} : Vec2{b.girth + 0.09f, 0.44f - 0.08f * recoil};
            } else {
                if (!front) continue;
                // Reaching forward while walking; raised to claw during the attack.
                const Vec2 reach{sx * (b.girth + 0.1f), 0.02f - sx * swing * 0.03f};
                hand = {lerp(reach.x, sx * (b.girth + 0.03f), lunge), lerp(reach.y, 0.3f, lunge)};
            }
            const Vec2 elbow = shoulder + (hand - shoulder) * 0.5f;
            c.capsule(shoulder, elbow, armW * 1.1f, shirt);
            c.capsule(elbow, hand, armW, skin);
            c.circle(hand, armW * 0.65f, shade(skin, 0.9f));
            if (boss) {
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
        const float x = chest.x + (static_cast<float>(i) - 1.0f) * half.x * 0.6f + (hash(l.seed, i + 3) - 0.5f) * 0.04f;
        const float y = chest.y - half.y;
        c.triangle({x - 0.035f, y}, {x + 0.035f, y}, {x, y + 0.06f}, shade(skin, 0.8f));
    }
    c.circle({chest.x + (hash(l.seed, 11) - 0.5f) * half.x, chest.y + (hash(l.seed, 12) - 0.3f) * half.y * 0.6f},
             0.04f + 0.03f * hash(l.seed, 13), {0.45f, 0.05f, 0.06f, 0.7f});

    switch (kind) {
        case Walker::Armored: {
            const Color metal = mix(kSteel, color, 0.15f);
            c.roundRect({0.0f, chest.y + 0.01f}, {half.x * 0.9f, half.y * 0.8f}, 0.04f, metal);
            c.rect({0.0f, chest.y + 0.01f}, {half.x * 0.9f, 0.012f}, shade(metal, 0.7f));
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
            const float blink = std::fmod(l.time, 0.5f) < 0.25f ? 1.0f : 0.25f;
            c.circle({bomb.x + 0.03f, bomb.y - 0.04f}, 0.022f, {1.0f, 0.1f, 0.05f, blink});
            const Vec2 fuseEnd{bomb.x + 0.1f, bomb.y + 0.18f};
            c.line({bomb.x + 0.05f, bomb.y + 0.1f}, fuseEnd, 0.018f, {0.5f, 0.4f, 0.3f, 1});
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
        // A tube gun held low in one hand, pointing down the field at the home.
        const Vec2 top{-0.06f, 0.04f};
        const Vec2 muzzle{-0.06f, -0.32f};
        c.line(top, muzzle, 0.075f, {0.25f, 0.27f, 0.3f, 1});
        c.rect({muzzle.x, muzzle.y + 0.02f}, {0.05f, 0.025f}, kDark);
        c.circle({-0.06f, -0.1f}, 0.045f, skin);
        if (l.shot >= 0.0f && l.shot < 0.1f) {
            const float s = 1.0f - l.shot / 0.1f;
            c.circle({muzzle.x, muzzle.y - 0.05f}, 0.1f * s, withAlpha(kFire, 0.5f));
            c.polygon(star({muzzle.x, muzzle.y - 0.05f}, 0.11f * s, 0.04f * s, 5), kFlame);
        }
    }

    const Vec2 headAt{(hash(l.seed, 20) - 0.5f) * 0.03f, b.headY};
    if (boss) {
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
        c.ellipse({headAt.x, headAt.y + b.headR * 0.6f}, {b.headR * 1.0f, b.headR * 0.45f}, cap);
        c.ellipse({headAt.x, headAt.y + b.headR * 0.45f}, {b.headR * 1.25f, b.headR * 0.14f}, shade(cap, 0.7f));
    }
    if (kind == Walker::Fast && l.moving > 0.1f) {
        for (int i = 0; i < 3; ++i) {
            const float x = (static_cast<float>(i) - 1.0f) * 0.12f;
            const float t = fract(l.time * 3.0f + static_cast<float>(i) * 0.33f);
            c.line({x, 0.47f + t * 0.05f}, {x, 0.5f + t * 0.05f + 0.08f}, 0.02f, withAlpha(kWhite, 0.5f * (1.0f - t) * l.moving));
        }
    }
}

}  // namespace

void addWalkerFigures(Figures& f) {
    // Every walker may be blown up: the explosion goes over it.
    const FigureTraits walking{.shadow = true, .cached = true, .blast = "explosion"};
    FigureTraits moving = walking;
    moving.idles = true;  // the fast one's trail, the bomber's fuse
    f.add("zombie", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Basic); }, walking);
    f.add("armored", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Armored); }, walking);
    f.add("fast", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Fast); }, moving);
    f.add("bomber", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Bomber); }, moving);
    f.add("shooter", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Shooter); }, walking);
    f.add("boss", [](Canvas& c, Color col, const Look& l) { walker(c, col, l, Walker::Boss); }, walking);
}

}  // namespace hg::game
