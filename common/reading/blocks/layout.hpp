#pragma once
#include "reading/blocks/bits.hpp"
#include "reading/blocks/byte_classes.hpp"
#include "reading/blocks/cpu_paths.hpp"

#include <cstddef>
#include <cstdint>

// What a block of plain numbers is, for every path: the rules that a
// block must meet to be taken whole, and where its numbers lie. Blocks
// are read 64 bytes apart; a number that runs from one block into the
// next is the next block's, which reaches back for its first digits.

// A block holds at most this many numbers that end in it, one digit and
// one space each.
constexpr std::size_t most_per_block = 32;

// A path's longest_run when it converts numbers of any length.
constexpr int any_length = 1 << 30;

// What a block's numbers need of the block before: how many digits of a
// number that runs on into it lie before it, and whether that number is
// negative (also when only its sign lies before). (No initializers: a
// type with a constructor of its own would have it made in every file.)
struct Carry {
    std::ptrdiff_t digits;
    std::uint64_t minus;
};

// Where the numbers that end in a block lie.
struct BlockNumbers {
    std::uint64_t firsts;   // the first digit of each number that begins in it (bit 0 for one carried in)
    std::uint64_t lasts;    // the last digit of each number that ends in it
    std::uint64_t negative; // the last digits of the negative ones
    Carry carry;            // for the block after
};

// The rules. A block reader refuses a block that holds
//  1. a byte that is neither a digit, white space nor a sign: its path's
//     classify() says so, as it finds the byte classes;
//  2. a sign not followed at once by a digit: signs_begin_numbers();
//  3. a run of digits longer than the path converts: runs_at_most().

// Which bytes a digit follows (for the block's last byte, whether the
// byte after the block is one).
BLOCK_INLINE std::uint64_t digit_follows(const ByteClasses& c, bool digit_after)
{
    return c.digit >> 1 | std::uint64_t{digit_after} << 63;
}

BLOCK_INLINE bool signs_begin_numbers(const ByteClasses& c, std::uint64_t digit_follows)
{
    return (c.sign & ~digit_follows) == 0;
}

// Those carried in from the block before count. A run that fills the
// block is refused for a path of any_length too: it would end in no
// block. The doubling test keeps bit i set while bits i onwards are
// digits for as far as has been tested; of the bits from 64 - longest
// on, whose runs would reach past the block, none is read (and so each
// step may move the bits down by low_bits_moved_down()).
template <int longest>
BLOCK_INLINE bool runs_at_most(std::uint64_t digit, std::ptrdiff_t carried)
{
    if constexpr (longest >= 64) {
        return digit != ~std::uint64_t{0};
    } else {
        std::uint64_t run = digit;
        int tested = 1;
        for (; 2 * tested <= longest + 1; tested *= 2)
            run &= low_bits_moved_down(run, tested);
        if (tested < longest + 1)
            run &= low_bits_moved_down(run, longest + 1 - tested);
        // The run carried in, of at most `longest` digits (the block
        // before ended with it), and the block's first run come to at
        // most `longest` where one of its first longest + 1 - carried
        // bytes is no digit (and then ~digit is not 0).
        return run << longest == 0 && any_low_bit(~digit, longest + 1 - carried);
    }
}

// Lays out the block of classes `c`, after a block that left `carry`;
// `digit_after` tells whether the byte after it is a digit. False where
// the rules refuse it. A path that converts at most `longest` digits of
// one number at once passes that.
template <int longest>
BLOCK_INLINE bool lay_out(const ByteClasses& c, bool digit_after, Carry carry, BlockNumbers& b)
{
    std::uint64_t digit = c.digit, followed = digit_follows(c, digit_after);
    if (!signs_begin_numbers(c, followed) || !runs_at_most<longest>(digit, carry.digits))
        return false;
    b.firsts = digit & ~(digit << 1);
    b.lasts = digit & ~followed; // the last number's runs on where a digit follows
    // A minus marks the first digit after it; adding those marks to the
    // digits carries through each negative number's run and clears its
    // last digit, while the other runs keep theirs. The carry out of the
    // block is the sign of the number that runs on, whose sign may also
    // be the block's last byte. (The sign carried in is added to a mask
    // that lacks its bit, not ORed in: compilers then make one
    // instruction of the shift and the add.)
    std::uint64_t negative_firsts = ((c.minus << 1) + carry.minus) & digit;
    std::uint64_t carried_through;
    b.carry.minus = carry_out_or(digit, negative_firsts, carried_through, c.minus >> 63);
    b.negative = b.lasts & ~carried_through;
    b.carry.digits = leading_ones(digit) & -static_cast<std::ptrdiff_t>(digit_after); // not all digits: runs_at_most()
    return true;
}
