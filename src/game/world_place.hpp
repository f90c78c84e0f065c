#pragma once
// Where an object stands in the world. Things that fly to a text or start at a
// button need it: an object on the screen counts by its rect's centre.
#include "platform/engine.hpp"
#include "platform/core/object.hpp"

namespace hg::game {

inline Vec2 worldPlace(const Engine& engine, const GameObject& o) {
    if (o.ui) {
        float x = 0, y = 0, w = 0, h = 0;
        engine.uiRect(o, x, y, w, h);
        const Vec3 p = engine.screenToWorld({x + w * 0.5f, y + h * 0.5f});
        return {p.x, p.y};
    }
    const Vec3 p = o.position();
    return {p.x, p.y};
}

}  // namespace hg::game
