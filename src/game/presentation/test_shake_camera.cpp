#include "game/presentation/test_shake_camera.hpp"

#include "game/player/settings.hpp"
#include "platform/core/object.hpp"

namespace hg::game {

// Played from the start each time, so a second boss entering mid-shake restarts it.
// With screen shake turned off in the settings the view holds still.
void TestShakeCamera::ActiveButtonShakeCamera() {
    if (Settings::screenShake) object().playAnimation(StartShakeCamera);
}

}  // namespace hg::game
