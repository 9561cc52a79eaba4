#pragma once
#include "reading/blocks/bits.hpp"
#include "reading/blocks/byte_order.hpp"
#include "reading/blocks/syntax.hpp"

#include <cstdint>

namespace digit_run_detail {

static_assert(syntax::first_digit == 0x30 && syntax::digits == 10,
              "the scan knows the digits as the bytes 0x30-0x39: high half 3, low half 0 to 9");

constexpr std::uint64_t high_nibbles = 0xf0f0f0f0f0f0f0f0;
constexpr std::uint64_t threes = 0x3030303030303030;
constexpr std::uint32_t scale[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The length of the run of digits 0x30-0x39 that the eight bytes begin
// with: a digit's high nibble is 3, and still 3 after adding 6. A carry
// out of a non-digit byte only disturbs the bytes after it, which do not
// count.
BLOCK_INLINE int run_length(std::uint64_t bytes)
{
    std::uint64_t not_digit =
        ((bytes & high_nibbles) ^ threes) | (((bytes + 0x0606060606060606) & high_nibbles) ^ threes);
    return not_digit == 0 ? 8 : static_cast<int>(lowest_bit(not_digit) / 8);
}

// The value of the first `count` (1 to 8) digits: their values moved to
// the high bytes behind zeros that stand for leading zeros, then combined
// as pairs, and the pairs as two quadruples.
BLOCK_INLINE std::uint32_t value_of(std::uint64_t bytes, int count)
{
    std::uint64_t digits = (bytes - threes) << (8 * (8 - count));
    digits = digits * 10 + (digits >> 8);
    digits = ((digits & 0x000000ff000000ff) * (100 + (1000000ull << 32)) +
              ((digits >> 16) & 0x000000ff000000ff) * (1 + (10000ull << 32))) >>
             32;
    return static_cast<std::uint32_t>(digits);
}

} // namespace digit_run_detail

// The magnitude with its sign, as a 32-bit two's-complement number.
// Without a branch: signs in the input are as good as random.
BLOCK_INLINE std::int32_t with_sign(std::uint32_t magnitude, bool negative)
{
    std::uint32_t all_if_negative = 0u - static_cast<std::uint32_t>(negative);
    return static_cast<std::int32_t>((magnitude ^ all_if_negative) - all_if_negative);
}

// The value, modulo 2^32, of the run of decimal digits at `p`, which must
// begin with a digit; `p` is moved past the run. Eight bytes are read at
// a time, each read starting at a digit or at the run's end, so at least
// 7 readable bytes must follow any character that can end the run.
BLOCK_INLINE std::uint32_t digit_run(const char*& p)
{
    using namespace digit_run_detail;
    std::uint64_t first = load_first_low(p);
    int count = run_length(first);
    if (count < 8) {
        p += count;
        return value_of(first, count);
    }
    // Most whole numbers of 32 bits have 9 or 10 digits: the loop's first
    // word ends them.
    std::uint32_t value = value_of(first, 8);
    for (;;) {
        p += 8;
        std::uint64_t next = load_first_low(p);
        count = run_length(next);
        if (count == 0)
            return value;
        value = value * scale[count] + value_of(next, count);
        if (count < 8) {
            p += count;
            return value;
        }
    }
}
