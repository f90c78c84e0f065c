/*
 * Prints a registry as indented text: a line with each class's name, then its fields, class-wide
 * values, handlers and calls. A class without entries of some kind prints no lines for it.
 */
#include "app/classes.hpp"

#include <ostream>
#include <sstream>
#include <string>

#include "platform/core/registry.hpp"

namespace hg::app {

namespace {

// A range a class narrowed is listed after the type.
std::string narrowed(const Range& r) {
    // The result goes straight after the type, so it brings its own comma: a range narrowed to 0
    // and 5 gives ", 0 .. 5".
    if (!r.narrowed) return "";
    std::ostringstream out;
    out << ", " << r.lo << " .. " << r.hi;
    return out.str();
}

}  // namespace

void printClasses(const Registry& registry, std::ostream& out) {
    for (const std::string& name : registry.names()) {
        const ClassInfo& info = *registry.find(name);
        out << name << '\n';
        for (const FieldInfo& f : info.fields) out << "  field " << f.name << ": " << f.type << narrowed(*f.range) << '\n';
        for (const StaticInfo& s : info.statics)
            out << "  class-wide " << s.name << ": " << s.type << narrowed(*s.range) << '\n';
        for (const HandlerInfo& h : info.handlers) out << "  handler " << h.name << '\n';
        for (const NamedCall& c : info.calls)
            out << "  calls " << c.cls << '.' << c.handler << " on \"" << c.object << "\"\n";
    }
}

}  // namespace hg::app
