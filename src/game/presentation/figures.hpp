#pragma once
// The game's figures, drawn in code: every sprite shape and UI picture the scenes
// name. A new enemy, tower or gift is a drawing here, one `add` row, and scene data.
//
// World figures: zombie, armored, fast, bomber, shooter, boss_first, boss_second,
// boss_third, boss_bomb, home, barrier, gun,
// tower, cliner, bullet, enemy_bullet, boss_bullet, coin, crystal, blood, explosion, laser, poison, blade,
// missile, missile_strike, bottle, gift, rect, circle, roundrect.
// UI pictures: every world figure, and sound_on, sound_off, pause, play, close,
// restart, clock, heart, star, lock, shop, video, check, arrow.
#include "platform/drawing/figure.hpp"

namespace hg::game {

void registerFigures(Figures& figures);

// One per family of drawings, each in its own file.
void addWalkerFigures(Figures& figures);
void addDefenceFigures(Figures& figures);
void addEffectFigures(Figures& figures);
void addUiPictures(Figures& figures);

}  // namespace hg::game
