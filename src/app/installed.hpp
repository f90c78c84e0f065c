#pragma once
// What the program knows of its installation: the version the package carries, and where
// the game's data lies relative to the program.
#include <filesystem>

namespace hg::app {

// The project's version, the one its package carries: `homeguard --version` prints it.
extern const char* const kVersion;

// The folder of the game's scene files. An installed program finds them under its own
// prefix (the data folder named relative to the program's, so a moved prefix still finds
// them); a program run from its build tree, the source tree it was built from.
std::filesystem::path defaultScenesDir();

}  // namespace hg::app
