#pragma once
// What the game's figures share: colours, a fixed hash for per-copy details, and
// transforms scoped to a part of a drawing.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/drawing/figure.hpp"

namespace hg::game::figure {

inline constexpr float kPi = std::numbers::pi_v<float>;

inline const Color kDark{0.12f, 0.1f, 0.1f, 1.0f};
inline const Color kWhite{1, 1, 1, 1};
inline const Color kSteel{0.62f, 0.66f, 0.72f, 1.0f};
inline const Color kGold{1.0f, 0.8f, 0.2f, 1.0f};
inline const Color kFire{1.0f, 0.55f, 0.1f, 1.0f};
inline const Color kFlame{1.0f, 0.9f, 0.4f, 1.0f};

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float fract(float v) { return v - std::floor(v); }
// A fixed pseudo-random value in [0, 1) for a seed and a detail index.
inline float hash(float seed, int i) { return fract(std::sin(seed * 91.7f + static_cast<float>(i) * 12.9898f) * 43758.547f); }

std::vector<Vec2> star(Vec2 c, float outer, float inner, int points, float turn = 0.0f);

// Draws with a transform derived from the current one, then restores it.
class Scoped {
public:
    Scoped(Canvas& c, const Affine& local) : c_(c), saved_(c.transform()) { c.setTransform(saved_.then(local)); }
    ~Scoped() { c_.setTransform(saved_); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    Canvas& c_;
    Affine saved_;
};

// Wide figures draw in uniform units: one unit is the box's height, x runs over
// [-aspect / 2, aspect / 2], so round things stay round however wide the box.
inline Affine uniform(const Look& l) { return Affine::scale({1.0f / l.aspect, 1.0f}); }

}  // namespace hg::game::figure
