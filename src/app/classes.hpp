#pragma once
// `homeguard classes`: every behaviour class scene data can use, as the registry
// knows it: fields with their types, class-wide values, handlers and the calls the
// class makes on named objects.
#include <iosfwd>

namespace hg {
class Registry;
}  // namespace hg

namespace hg::app {

void printClasses(const Registry& registry, std::ostream& out);

}  // namespace hg::app
