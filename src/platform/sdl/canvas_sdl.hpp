#pragma once
// Hands a canvas's triangles to SDL in one call, and picks texture formats SDL copies fastest.
#include <cstddef>
#include <vector>

#include <SDL.h>

#include "platform/drawing/canvas.hpp"

namespace hg::sdl {

// Draws and clears the canvas; `scratch` keeps its capacity between calls. Returns the triangles drawn.
std::size_t drawCanvas(SDL_Renderer* renderer, Canvas& canvas, std::vector<SDL_Vertex>& scratch);

// The part of `area` the canvas's triangles (not yet drawn) can touch: their bounds, a
// pixel wider each way for the rasteriser's rounding. Outside it a drawing made on a
// clear target stays clear.
SDL_Rect reachOf(const Canvas& canvas, const SDL_Rect& area);

// The renderer's own first texture format: copies from it to the screen need no
// conversion (on the software renderer that is most of a copy's cost).
Uint32 nativeFormat(SDL_Renderer* renderer);

// Sets `texture` to blend as a drawing made onto a clear target holds its colours:
// premultiplied by their alpha. False where the renderer cannot blend so (the
// software renderer); the texture then blends as plain alpha.
bool blendPremultiplied(SDL_Texture* texture);

}  // namespace hg::sdl
