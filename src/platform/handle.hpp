#pragma once
// Opaque handle to a scene object: a slot index plus the slot's generation, so a
// handle held across a wait can be checked instead of dangling.
#include <cstdint>
#include <functional>

namespace hg {

struct Handle {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
    friend bool operator==(Handle, Handle) = default;
};

}  // namespace hg

template <>
struct std::hash<hg::Handle> {
    std::size_t operator()(hg::Handle h) const noexcept {
        return (std::size_t{h.index} << 32) ^ h.generation;
    }
};
