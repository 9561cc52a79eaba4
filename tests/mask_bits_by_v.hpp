#pragma once
#include <cstdint>

// A mask's bit counts as bits.hpp's functions give them: the set bits, the
// lowest set bit or 64, the lowest (-1 for no bit set) and the leading
// ones (-1 for all).
struct MaskCounts {
    int set, lowest_or_64, lowest, leading_ones;
};

// By V's mask instructions: only where the CPU has V.
MaskCounts mask_counts_by_v(std::uint64_t mask);
