// Plain shapes and the UI's pictures.
#include "game/presentation/figures.hpp"

#include "game/presentation/figure_kit.hpp"

namespace hg::game {
namespace {

using namespace figure;

void rectShape(Canvas& c, Color color, const Look&) { c.rect({0, 0}, {0.5f, 0.5f}, color); }
void circleShape(Canvas& c, Color color, const Look&) { c.circle({0, 0}, 0.5f, color); }
// The width carries the aspect under the uniform transform: at aspect 2 the box is 2 wide and 1
// high, and the corner radius stays 0.18 both ways.
void roundRectShape(Canvas& c, Color color, const Look& l) {
    Scoped u(c, uniform(l));
    c.roundRect({0, 0}, {l.aspect * 0.5f, 0.5f}, 0.18f, color);
}

// Shared by both sound icons, which differ only to the right of the cone. The box ends at x =
// -0.14 and the cone starts at -0.16, so the overlap hides the seam.
void speaker(Canvas& c, Color color) {
    c.rect({-0.24f, 0.0f}, {0.1f, 0.12f}, color);
    c.polygon({{-0.16f, 0.12f}, {0.04f, 0.3f}, {0.04f, -0.3f}, {-0.16f, -0.12f}}, color);
}
void soundOn(Canvas& c, Color color, const Look&) {
    speaker(c, color);
    c.arc({0.02f, 0.0f}, 0.16f, 0.05f, -0.9f, 0.9f, color);
    c.arc({0.02f, 0.0f}, 0.3f, 0.05f, -0.9f, 0.9f, color);
}
// The cross stays red whatever the tint; only its alpha follows `color`, so the icon fades as a
// whole.
void soundOff(Canvas& c, Color color, const Look&) {
    speaker(c, color);
    c.line({0.14f, 0.12f}, {0.38f, -0.12f}, 0.07f, {0.95f, 0.3f, 0.25f, color.a});
    c.line({0.14f, -0.12f}, {0.38f, 0.12f}, 0.07f, {0.95f, 0.3f, 0.25f, color.a});
}
void pauseIcon(Canvas& c, Color color, const Look&) {
    c.roundRect({-0.14f, 0.0f}, {0.08f, 0.3f}, 0.04f, color);
    c.roundRect({0.14f, 0.0f}, {0.08f, 0.3f}, 0.04f, color);
}
void playIcon(Canvas& c, Color color, const Look&) { c.polygon({{-0.2f, 0.32f}, {0.32f, 0.0f}, {-0.2f, -0.32f}}, color); }
void closeIcon(Canvas& c, Color color, const Look&) {
    c.capsule({-0.25f, 0.25f}, {0.25f, -0.25f}, 0.12f, color);
    c.capsule({-0.25f, -0.25f}, {0.25f, 0.25f}, 0.12f, color);
}
// The ring leaves a gap of 0.8 radians on the right, from -0.3 to 0.5, for the arrowhead.
void restartIcon(Canvas& c, Color color, const Look&) {
    c.arc({0, 0}, 0.27f, 0.09f, 0.5f, 2.0f * kPi - 0.3f, color);
    // The arrowhead hangs on the arc's starting point, about (0.24, 0.13), so the radius 0.27 and
    // the angle 0.5 must match the arc above.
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
    // Starts straight up at time 0; the minus sign turns the hand clockwise, one full turn for
    // every 3.14 of `l.time`.
    const float a = kPi * 0.5f - l.time * 2.0f;
    c.capsule({0, 0}, {0.24f * std::cos(a), 0.24f * std::sin(a)}, 0.05f, color);
    c.capsule({0, 0}, {0.0f, 0.16f}, 0.06f, color);
    c.circle({0, 0}, 0.05f, {0.95f, 0.3f, 0.25f, color.a});
}
void heart(Canvas& c, Color color, const Look&) {
    // A nearly white tint counts as no tint and gives the heart its own red; {1, 1, 0.9} is
    // already a real tint and is used as it is. Alpha is kept either way.
    const Color red = color.r > 0.99f && color.g > 0.99f && color.b > 0.99f ? Color{0.92f, 0.2f, 0.25f, color.a} : color;
    c.circle({-0.17f, 0.1f}, 0.2f, red);
    c.circle({0.17f, 0.1f}, 0.2f, red);
    c.polygon({{-0.36f, 0.04f}, {0.36f, 0.04f}, {0.0f, -0.38f}}, red);
    c.ellipse({-0.2f, 0.18f}, {0.07f, 0.05f}, withAlpha(kWhite, 0.5f * color.a));
}
void starIcon(Canvas& c, Color color, const Look&) {
    // The same rule as for the heart: near white becomes gold, other tints pass through.
    const Color gold = color.r > 0.99f && color.g > 0.99f && color.b > 0.99f ? withAlpha(kGold, color.a) : color;
    c.polygon(star({0, -0.03f}, 0.45f, 0.19f, 5), gold);
}
void lockIcon(Canvas& c, Color color, const Look&) {
    c.arc({0.0f, 0.08f}, 0.17f, 0.07f, 0.0f, kPi, color);
    // The two posts lengthen the shackle from its arc down to y = -0.02, below the body's top edge
    // at 0.03, so no gap shows.
    c.rect({-0.17f, 0.04f}, {0.035f, 0.06f}, color);
    c.rect({0.17f, 0.04f}, {0.035f, 0.06f}, color);
    c.roundRect({0.0f, -0.17f}, {0.27f, 0.2f}, 0.05f, color);
    c.circle({0.0f, -0.14f}, 0.05f, {0.15f, 0.15f, 0.2f, color.a});
}
void shopIcon(Canvas& c, Color color, const Look&) {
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
    c.capsule({-0.08f, -0.22f}, {0.32f, 0.26f}, 0.12f, color);
}
void arrowIcon(Canvas& c, Color color, const Look&) {
    // The head's base at 0.06 overlaps the shaft's top at 0.08, which keeps the two parts joined.
    c.polygon({{0.0f, 0.42f}, {0.32f, 0.06f}, {-0.32f, 0.06f}}, color);
    c.rect({0.0f, -0.16f}, {0.12f, 0.24f}, color);
}

}  // namespace

void addUiPictures(Figures& f) {
    // The icons read no time: each is drawn once into a texture and copied. The plain
    // shapes are sprites too, in crowds, and the clock's hand turns.
    constexpr FigureTraits kStill{.held = true};
    f.add("rect", rectShape, {.fillsRect = true});
    f.add("circle", circleShape);
    f.add("roundrect", roundRectShape, {.fillsRect = true});
    f.add("sound_on", soundOn, kStill);
    f.add("sound_off", soundOff, kStill);
    f.add("pause", pauseIcon, kStill);
    f.add("play", playIcon, kStill);
    f.add("close", closeIcon, kStill);
    f.add("restart", restartIcon, kStill);
    // Not held: a single stored drawing would freeze the hand at one angle.
    f.add("clock", clockIcon);
    f.add("heart", heart, kStill);
    f.add("star", starIcon, kStill);
    f.add("lock", lockIcon, kStill);
    f.add("shop", shopIcon, kStill);
    f.add("video", videoIcon, kStill);
    f.add("check", checkIcon, kStill);
    f.add("arrow", arrowIcon, kStill);
}

}  // namespace hg::game
