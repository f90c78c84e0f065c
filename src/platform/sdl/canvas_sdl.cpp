#include "platform/sdl/canvas_sdl.hpp"

namespace hg::sdl {

std::size_t drawCanvas(SDL_Renderer* renderer, Canvas& canvas, std::vector<SDL_Vertex>& scratch) {
    if (canvas.empty()) return 0;
    const std::size_t triangles = canvas.indices().size() / 3;
    scratch.clear();
    for (const Vertex& v : canvas.vertices()) scratch.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
    SDL_RenderGeometry(renderer, nullptr, scratch.data(), static_cast<int>(scratch.size()), canvas.indices().data(),
                       static_cast<int>(canvas.indices().size()));
    canvas.clear();
    return triangles;
}

}  // namespace hg::sdl
