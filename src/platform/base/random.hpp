#pragma once
// The one seedable generator. Same seed, same game.
#include <cstdint>

namespace hg {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    // Uniform in [a, b], both ends included.
    float range(float a, float b);
    // Uniform in [0, n); 0 when n <= 0.
    int rangeInt(int n);

private:
    std::uint64_t next();
    std::uint64_t s_[4];
};

}  // namespace hg
