/*
 * Builds the star outline the drawings share, and fills a figure table by passing it through the
 * four family functions in turn.
 */
#include "game/presentation/figures.hpp"

#include "game/presentation/figure_kit.hpp"

namespace hg::game {

namespace figure {

std::vector<Vec2> star(Vec2 c, float outer, float inner, int points, float turn) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Neighbouring vertices sit pi / points apart, starting a quarter turn past turn: five
        // points give ten vertices, 36 degrees apart.
        const float a = turn + kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

}  // namespace figure

void registerFigures(Figures& figures) {
    addWalkerFigures(figures);
    addDefenceFigures(figures);
    addEffectFigures(figures);
    addUiPictures(figures);
}

}  // namespace hg::game
