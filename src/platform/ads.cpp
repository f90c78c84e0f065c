/*
 * Completes a loaded house ad at once, calling the reward before the close.
 */
#include "platform/ads.hpp"

namespace hg {

bool HouseAds::show(AdKind kind, std::function<void()> closed, std::function<void()> rewarded) {
    if (!loaded_[index(kind)]) return false;
    // Cleared before the callbacks, so an ad loaded from inside one stays loaded.
    loaded_[index(kind)] = false;
    if (kind == AdKind::Rewarded && rewarded) rewarded();
    if (closed) closed();
    return true;
}

}  // namespace hg
