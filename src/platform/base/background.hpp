#pragma once
// How start-up work that must not hold up the first frame is launched: on a thread
// of its own, except in a page, which has no threads and does it when first wanted.
#include <future>

namespace hg {

#ifdef __EMSCRIPTEN__
inline constexpr std::launch kBackground = std::launch::deferred;
#else
inline constexpr std::launch kBackground = std::launch::async;
#endif

}  // namespace hg
