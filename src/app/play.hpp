#pragma once
// Plays the game in a window on the SDL backend.
#include "app/options.hpp"

namespace hg::app {

int runPlay(const Options& options);

}  // namespace hg::app
