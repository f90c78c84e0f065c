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
        // Mixed in size_t's own width: size_t is 32 bits on wasm32 and 32-bit ARM.
        std::size_t seed = h.index;
        seed ^= std::size_t{h.generation} + 0x9e3779b9u + (seed << 6) + (seed >> 2);
        return seed;
    }
};
