#pragma once
#include "reading/blocks/digit_run.hpp"
#include "reading/blocks/syntax.hpp"
#include "reading/read_status.hpp"
#include "reading/space.hpp"
#include "streams/input.hpp"

#include <cstdint>

// Reads a whole number as "%d" does: white space skipped, an optional
// sign, then decimal digits, as many as there are. The value is taken
// modulo 2^32 into a 32-bit two's-complement number, so 4294967341 reads
// as 45 and 2147483648 as -2147483648. `value` is set only on success.
inline ReadStatus read_whole(Input& in, std::int32_t& value);

// The general case: a number that may run past the end of the buffer.
ReadStatus read_whole_across_blocks(Input& in, std::int32_t& value);

// The common case inline: a number that ends inside the buffer, scanned
// with no bound checks (the sentinel after the buffer stops every scan).
inline ReadStatus read_whole(Input& in, std::int32_t& value)
{
    const char* p = in.cursor();
    while (is_space(*p))
        ++p;
    const char* q = p + is_sign(*p);
    if (is_digit(*q)) {
        // Unsigned arithmetic wraps modulo 2^32, which is the reading wanted.
        std::uint32_t magnitude = digit_run(q);
        if (q != in.limit()) {
            in.take(q);
            value = with_sign(magnitude, *p == syntax::minus);
            return ReadStatus::ok;
        }
    }
    in.take(p);
    return read_whole_across_blocks(in, value);
}
