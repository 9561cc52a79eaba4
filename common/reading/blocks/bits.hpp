#pragma once
#include "reading/blocks/cpu_paths.hpp"

#include <bit>
#include <cstdint>

// The index of the lowest set bit of a mask that is not 0.
BLOCK_INLINE int lowest_bit(std::uint64_t mask)
{
#if defined(__GNUC__)
    if constexpr (sizeof(void*) < 8) { // a 32-bit CPU: GCC makes a 64-bit count a library call
        auto low = static_cast<std::uint32_t>(mask);
        return low != 0 ? __builtin_ctz(low) : 32 + __builtin_ctz(static_cast<std::uint32_t>(mask >> 32));
    }
    return __builtin_ctzll(mask);
#else
    return std::countr_zero(mask);
#endif
}
