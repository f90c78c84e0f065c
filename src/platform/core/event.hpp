#pragma once
// Wired events: lists of (target object, behaviour class, handler) that scene data
// binds to a behaviour's event field or to a button. Firing calls them in order;
// a target that no longer exists is skipped.
#include <string>
#include <vector>

#include "platform/base/handle.hpp"

namespace hg {

struct ClassInfo;
struct HandlerInfo;

struct Binding {
    Handle target;
    const ClassInfo* cls = nullptr;
    const HandlerInfo* handler = nullptr;
};

struct Event {
    std::vector<Binding> bindings;
    bool empty() const { return bindings.empty(); }
};

}  // namespace hg
