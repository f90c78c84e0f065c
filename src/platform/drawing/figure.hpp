#pragma once
// Figures: the drawings a sprite's shape or a UI picture names. The game registers
// them; the renderer draws the one it is given. A figure fills the box
// [-0.5, 0.5] x [-0.5, 0.5] of its local space (y up), which the renderer maps onto
// the sprite's size in the world or onto a UI rect; `Look::aspect` (width / height
// of that box) lets wide figures keep round details round.
#include <string>
#include <unordered_map>

#include "platform/drawing/animation.hpp"
#include "platform/drawing/canvas.hpp"

namespace hg {

using DrawFigure = void (*)(Canvas& canvas, Color color, const Look& look);

struct FigureTraits {
    bool shadow = false;        // stands on the ground: a shadow goes under it
    bool cached = false;        // drawn in crowds: the renderer reuses its drawings, one per quantised pose
    bool idles = false;         // a cached figure with motion of its own (a fuse, a spin) that repeats every second
    bool growsIn = false;       // grows from small in its first moments, as if dropped
    bool fillsRect = false;     // as a UI picture it fills its whole rect, not a centred square
    const char* blast = nullptr;  // the figure drawn over it, twice its size, when it explodes
    // Large and rarely changing (the home, the barrier), or a UI picture that stands still:
    // drawn once into a texture of its own and copied while its look stays the same, and so
    // is its shadow. Its drawing reads no time, walk phase or age, and a shot only while it
    // shows (kShotShows); a shaking look is drawn anew.
    bool held = false;
    float reach = 0.0f;            // held: how far the drawing reaches beyond its box, in the box's smaller sides
    DrawFigure moving = nullptr;   // held: the part that moves with time, drawn over the kept drawing every frame
};

struct Figure {
    DrawFigure draw = nullptr;
    FigureTraits traits;
};

class Figures {
public:
    // Throws std::logic_error when the name is taken: two figures may not share one.
    void add(const std::string& name, DrawFigure draw, FigureTraits traits = {});
    // Null when no figure has the name.
    const Figure* find(const std::string& name) const;

private:
    std::unordered_map<std::string, Figure> figures_;
};

// The shadow under a grounded figure, smaller while it is `lifted` off the ground.
void drawShadow(Canvas& canvas, bool lifted);

}  // namespace hg
