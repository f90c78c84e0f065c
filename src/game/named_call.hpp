#pragma once
// Calls into other parts of the game through a named scene object, the way a wired
// event would: by the handler's registered names, so the call shows in the trace,
// its store writes commit with the caller's, and a part of the game that is not in
// this build or not in this scene is simply not called.
#include <string>

namespace hg {
class Scene;
}  // namespace hg

namespace hg::game {

// Calls `handler` of `className` on the active object named `objectName`.
void callNamed(Scene& scene, const std::string& objectName, const char* className, const char* handler);

}  // namespace hg::game
