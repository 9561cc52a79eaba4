#pragma once
#include "reading/blocks/byte_classes.hpp"
#include "reading/blocks/layout.hpp"
#include "reading/blocks/syntax.hpp"
#include "streams/input.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>

// The block readers' one loop, over a path that says how it classifies
// bytes and converts digits:
//
//   struct Path {
//       // The most digits of one number that convert() takes, or any_length.
//       static constexpr int longest_run;
//       // The most values that convert() writes for one block: the
//       // block's own, and after them values that the next block's
//       // overwrite.
//       static constexpr std::size_t most_written;
//       // The classes of the 64 bytes at p; false where a byte is in none.
//       static bool classify(const char* p, ByteClasses& c);
//       // Converts the numbers that end in the block at p, the first of
//       // them with `carried` digits before p; returns the end of the
//       // block's own values.
//       static std::int32_t* convert(const char* p, const BlockNumbers& b, int carried, std::int32_t* out);
//   };
//
// Each path's reader is BLOCK_READER, which inlines this and the path's
// functions into it, compiled for the path's instructions.
template <typename Path>
std::size_t read_blocks_with(Input& in, std::int32_t* values, std::size_t wanted)
{
    const char* const start = in.cursor();
    const char* p = start;
    std::int32_t* out = values;
    std::int32_t* const out_end = values + wanted;
    Carry carry; // none at the start: the reader begins outside a number
    ByteClasses c;
    BlockNumbers b;
    const Path path; // what it holds is made once, before the loop
    // The byte after a block tells whether its last number runs on: a
    // block is taken where one lies before the limit.
    while (in.limit() - p > 64 && path.classify(p, c) && lay_out<Path::longest_run>(c, is_digit(p[64]), carry, b)) {
        auto room = static_cast<std::size_t>(out_end - out);
        if (room > Path::most_written) [[likely]] {
            out = path.convert(p, b, carry.digits, out);
        } else if (room > static_cast<std::size_t>(set_bits(b.lasts))) {
            // Near the last wanted value, which is left to be read alone:
            // through a scratch that may be written past the block's own.
            std::int32_t scratch[Path::most_written];
            for (std::int32_t *v = scratch, *end = path.convert(p, b, carry.digits, scratch); v != end;)
                *out++ = *v++;
        } else {
            break;
        }
        carry = b.carry;
        p += 64;
    }
    // The reading ends before the number that runs into block p, its sign
    // included.
    const char* end = p - carry.digits;
    if (p != start && is_sign(end[-1]))
        --end;
    in.take(end);
    return static_cast<std::size_t>(out - values);
}
