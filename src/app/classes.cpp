#include "app/classes.hpp"

#include <ostream>

#include "platform/core/registry.hpp"

namespace hg::app {

void printClasses(const Registry& registry, std::ostream& out) {
    for (const std::string& name : registry.names()) {
        const ClassInfo& info = *registry.find(name);
        out << name << '\n';
        for (const FieldInfo& f : info.fields) out << "  field " << f.name << ": " << f.type << '\n';
        for (const StaticInfo& s : info.statics) out << "  class-wide " << s.name << ": " << s.type << '\n';
        for (const HandlerInfo& h : info.handlers) out << "  handler " << h.name << '\n';
        for (const NamedCall& c : info.calls)
            out << "  calls " << c.cls << '.' << c.handler << " on \"" << c.object << "\"\n";
    }
}

}  // namespace hg::app
