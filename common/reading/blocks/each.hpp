#pragma once
#include "reading/blocks/digit_run.hpp"
#include "reading/blocks/layout.hpp"
#include "streams/input.hpp"

#include <cstddef>
#include <cstdint>

// Converts a laid-out block's numbers one by one into `out`, where
// `magnitude(q, length)` gives the value, modulo 2^32, of the `length`
// digits at q. Returns the end of the values written.
template <typename Magnitude>
std::int32_t* convert_each(const char* p, const BlockLayout& b, std::int32_t* out, Magnitude magnitude)
{
    for (std::uint64_t firsts = b.firsts, lasts = b.lasts; firsts != 0; firsts &= firsts - 1, lasts &= lasts - 1) {
        int first = lowest_bit(firsts);
        int length = lowest_bit(lasts) - first + 1;
        *out++ = with_sign(magnitude(p + first, length), (b.negative >> first) & 1);
    }
    return out;
}

// A block reader that converts one number at a time: `classify(p)` gives
// a block's byte classes, `magnitude` is as for convert_each().
template <typename Classify, typename Magnitude>
std::size_t read_blocks_each(Input& in, std::int32_t* values, std::size_t wanted, Classify classify,
                             Magnitude magnitude)
{
    const char* p = in.cursor();
    std::int32_t* out = values;
    // A block starts only while it cannot reach the last wanted value.
    std::int32_t* out_end = values + (wanted > most_per_block ? wanted - most_per_block : 0);
    BlockLayout b;
    while (in.limit() - p >= 64 && out < out_end && lay_out(classify(p), b)) {
        out = convert_each(p, b, out, magnitude);
        p += b.next;
    }
    in.take(p);
    return static_cast<std::size_t>(out - values);
}
