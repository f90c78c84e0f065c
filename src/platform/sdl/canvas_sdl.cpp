/*
 * Turns a Canvas's stored triangles into a single SDL geometry call and answers the questions that
 * come with rendering drawings to textures: how much of the target they cover, which pixel format
 * to use and how to blend the result. drawCanvas empties the canvas once it is submitted, so
 * reachOf has to be asked before it. The scratch array belongs to the caller and is refilled on
 * each call that draws.
 */
#include "platform/sdl/canvas_sdl.hpp"

#include <algorithm>
#include <cmath>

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

// The bounds start inside out, so vertices can only widen them. For an area 100 wide at x = 0 and
// no vertices, left becomes 99 and right 1, which gives the empty rectangle.
SDL_Rect reachOf(const Canvas& canvas, const SDL_Rect& area) {
    float x0 = static_cast<float>(area.x + area.w), y0 = static_cast<float>(area.y + area.h);
    float x1 = static_cast<float>(area.x), y1 = static_cast<float>(area.y);
    for (const Vertex& v : canvas.vertices()) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    const int left = std::max(area.x, static_cast<int>(std::floor(x0)) - 1);
    const int top = std::max(area.y, static_cast<int>(std::floor(y0)) - 1);
    const int right = std::min(area.x + area.w, static_cast<int>(std::ceil(x1)) + 1);
    const int bottom = std::min(area.y + area.h, static_cast<int>(std::ceil(y1)) + 1);
    if (right <= left || bottom <= top) return {area.x, area.y, 0, 0};
    return {left, top, right - left, bottom - top};
}

Uint32 nativeFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.num_texture_formats > 0) return info.texture_formats[0];
    return SDL_PIXELFORMAT_RGBA8888;
}

bool blendPremultiplied(SDL_Texture* texture) {
    const SDL_BlendMode premultiplied =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (SDL_SetTextureBlendMode(texture, premultiplied) == 0) return true;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return false;
}

}  // namespace hg::sdl
