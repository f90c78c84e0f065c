#include "game/presentation/test_shake_camera.hpp"

#include "platform/core/object.hpp"

namespace hg::game {

// Played from the start each time, so a second boss entering mid-shake restarts it.
void TestShakeCamera::ActiveButtonShakeCamera() { object().playAnimation(StartShakeCamera); }

}  // namespace hg::game
