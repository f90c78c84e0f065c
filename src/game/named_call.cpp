#include "game/named_call.hpp"

#include <stdexcept>

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/scene.hpp"

namespace hg::game {

void callNamed(Scene& scene, const std::string& objectName, const char* className, const char* handler) {
    GameObject* object = scene.find(objectName);
    const ClassInfo* cls = scene.engine().registry().find(className);
    if (!object || !cls) return;
    const HandlerInfo* h = cls->handler(handler);
    // A registered class without the handler is a misspelt name, not a missing part.
    if (!h) throw std::logic_error(std::string(className) + " has no handler " + handler);
    scene.call(*object, *cls, *h);
}

}  // namespace hg::game
