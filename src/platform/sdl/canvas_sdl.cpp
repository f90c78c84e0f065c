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
