#pragma once

#include <cstdint>

namespace surfaces {

// The viewer's pseudo-random generator: a linear congruential generator with
// 15-bit draws, so that one seed gives the same control net on every platform.
//   state = state * 22695477 + 1  (mod 2^32),  draw = bits 16..30 of the state.
class Lcg15 {
public:
    static constexpr int kMaxDraw = 32767;

    // Sets the state to the seed and discards one draw.
    void Seed(std::uint32_t seed)
    {
        state_ = seed;
        Draw();
    }

    // A uniform integer in 0..32767.
    int Draw()
    {
        state_ = state_ * 22695477u + 1u;
        return static_cast<int>((state_ >> 16) & 0x7fffu);
    }

private:
    std::uint32_t state_ = 0;
};

} // namespace surfaces
