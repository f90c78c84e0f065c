#pragma once
// The game's art, drawn in code. A figure fills the box [-0.5, 0.5] x [-0.5, 0.5]
// of its local space (y up), which the renderer maps onto the sprite's size in
// the world or onto a UI rect; `aspect` (width / height of that box) lets wide
// figures keep round details round.
//
// World figures (SpritePart.shape): zombie, armored, fast, bomber, shooter, boss,
// home, barrier, gun, bullet, coin, crystal, blood, explosion, laser, poison,
// blade, missile, cliner, tower, bottle, gift, rect, circle, roundrect.
// UI pictures (UiPart.picture): every world figure, and sound_on, sound_off,
// pause, play, close, restart, clock, heart, star, lock, shop, video, check, arrow.
#include <string>

#include "platform/sdl/canvas.hpp"

namespace hg::sdl {

// What the animator and the clock say about the figure right now.
struct Look {
    float time = 0.0f;     // seconds of game time: idle motion, spins, flicker
    float seed = 0.0f;     // 0..1, fixed per object: varies details between copies
    float aspect = 1.0f;   // box width / height
    float walk = 0.0f;     // walk-cycle phase, radians
    float moving = 0.0f;   // 0 standing .. 1 walking
    float attack = -1.0f;  // seconds into the attack state, or < 0
    float shot = -1.0f;    // seconds since a shot (gun recoil, shooter's muzzle), or < 0
    float burst = -1.0f;   // seconds into an explosion, or < 0
    float shake = 0.0f;    // 0..1 strength of a shake going on
    bool damaged = false;  // shows wear (a barrier that has been hit)
    float broken = -1.0f;  // seconds since it broke, or < 0
    float age = 0.0f;      // seconds since the renderer first saw it
};

struct FigureTraits {
    bool shadow = false;  // stands on the ground: a shadow goes under it
    bool cached = false;  // drawn in crowds (walkers, bullets, blood, coins): the renderer reuses its drawings (sprite_cache.hpp)
    bool idles = false;   // a cached figure with motion of its own (a fuse, a spin) that repeats every second
};

// False when the name is not a figure (nothing drawn).
bool drawFigure(Canvas& canvas, const std::string& name, Color color, const Look& look);
// Null when the name is not a figure.
const FigureTraits* figureTraits(const std::string& name);
// The shadow under a grounded figure, smaller while it is `lifted` off the ground.
void drawShadow(Canvas& canvas, bool lifted);

}  // namespace hg::sdl
