#pragma once
#include "reading/blocks/byte_classes.hpp"

#include <cstddef>
#include <cstdint>

// Where the numbers of one 64-byte block lie, from its byte classes.
struct BlockLayout {
    std::uint64_t firsts;   // the first digit of each number that ends in the block
    std::uint64_t lasts;    // the last digit of each
    std::uint64_t negative; // set at a first digit after a -
    int next;               // where the next block begins: 64, or where a number that runs on begins
};

// A block holds at most this many numbers, one digit and one space each.
constexpr std::size_t most_per_block = 32;

// Lays out a block that begins outside a number. False if a block reader
// must not take it whole: it holds something other than digits, white
// space and signs followed by a digit, or it is all one number.
BLOCK_INLINE bool lay_out(const ByteClasses& c, BlockLayout& b)
{
    if (~(c.digit | c.space | c.sign) != 0 || (c.sign & ~(c.digit >> 1)) != 0)
        return false; // something else, or a sign not followed by a digit in the block
    // The block begins outside a number and a sign at bit 63 was refused:
    // a digit at bit 0 begins a number that has no sign.
    b.firsts = c.digit & ~(c.digit << 1);
    b.lasts = c.digit & ~(c.digit >> 1) & ~(std::uint64_t{1} << 63);
    b.negative = c.minus << 1;
    // A number that runs to the block's end begins the next block, with
    // the sign before it. (A sign at bit 63 was refused, so `lead` 0 reads
    // no sign.)
    int lead = std::countl_one(c.digit);
    if (lead == 64)
        return false; // all one number: the general reader takes it
    b.next = 64 - lead - static_cast<int>((c.sign >> (63 - lead)) & 1);
    b.firsts &= ~std::uint64_t{0} >> lead;
    return b.next != 0; // or 63 digits after a sign: the same
}
