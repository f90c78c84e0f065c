#pragma once
// Hands a canvas's triangles to SDL in one call.
#include <cstddef>
#include <vector>

#include <SDL.h>

#include "platform/canvas.hpp"

namespace hg::sdl {

// Draws and clears the canvas; `scratch` keeps its capacity between calls. Returns the triangles drawn.
std::size_t drawCanvas(SDL_Renderer* renderer, Canvas& canvas, std::vector<SDL_Vertex>& scratch);

}  // namespace hg::sdl
