#pragma once
// The automation trace: JSON Lines, one event a line, each with "t" (game seconds
// since load) and "frame". Tools and tests read it; keep its names stable.
#include <cstdio>
#include <string>

#include "platform/core/registry.hpp"

namespace hg {

class Trace {
public:
    explicit Trace(std::FILE* out) : out_(out) {}
    void setClock(double t, std::uint64_t frame) {
        t_ = t;
        frame_ = frame;
    }
    // `fields` is an object; "ev", "t" and "frame" are added in front.
    void write(const char* ev, Json fields);

private:
    std::FILE* out_;
    double t_ = 0.0;
    std::uint64_t frame_ = 0;
};

}  // namespace hg
