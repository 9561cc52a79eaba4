#pragma once
#include "reading/blocks/cpu_paths.hpp"

#include <bit>
#include <cstdint>

// The bit counts of the block paths' 64-bit masks, by the compiler's
// builtins where it has them rather than the library's templates, whose
// out-of-line copies (in a build without optimisation) could be made in
// a file compiled for more instructions.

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

// How many of the top bits are set, from bit 63 down, in a mask that is
// not all ones.
BLOCK_INLINE int leading_ones(std::uint64_t mask)
{
#if defined(__GNUC__)
    return __builtin_clzll(~mask);
#else
    return std::countl_one(mask);
#endif
}

// How many bits are set.
BLOCK_INLINE int set_bits(std::uint64_t mask)
{
#if defined(__GNUC__)
    return __builtin_popcountll(mask);
#else
    return std::popcount(mask);
#endif
}
