#pragma once
// `homeguard replay`: plays a recording again, headless (its summary, its trace)
// or in the window, on the recording's own stored values: never the player's.
#include <iosfwd>

#include "app/options.hpp"

namespace hg::app {

// 0 when the recording played to its end; 2 with one message on `err` when it
// cannot be read, was made by another build or on other scene data, or does not play.
int runReplay(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace hg::app
