#pragma once
#include "reading/blocks/bits.hpp"
#include "reading/blocks/cpu_paths.hpp"
#include "reading/blocks/digit_run.hpp"
#include "reading/blocks/layout.hpp"

#include <cstdint>

// Converts a block's numbers one by one into `out`, where
// `magnitude(q, length)` gives the value, modulo 2^32, of the `length`
// digits at q. Returns the end of the values written.
template <typename Magnitude>
BLOCK_INLINE std::int32_t* convert_each(const char* p, const BlockNumbers& b, int carried, std::int32_t* out,
                                        Magnitude magnitude)
{
    std::uint64_t firsts = b.firsts;
    for (std::uint64_t lasts = b.lasts; lasts != 0; lasts &= lasts - 1, firsts &= firsts - 1) {
        int first = lowest_bit(firsts) - carried;
        int last = lowest_bit(lasts);
        carried = 0; // only the first number began before the block
        *out++ = with_sign(magnitude(p + first, last - first + 1), (b.negative >> last) & 1);
    }
    return out;
}
