#pragma once
#include "reading/blocks/bits.hpp"
#include "reading/blocks/byte_classes.hpp"
#include "reading/blocks/layout.hpp"
#include "reading/blocks/readers.hpp"
#include "reading/blocks/syntax.hpp"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// What a path gives the block readers' one loop below: how it classifies
// a block's bytes and converts its numbers. The loop makes one path
// before it starts, so that what a path holds (its constants) is made
// once.
//  - P::longest_run: the most digits of one number that convert() takes,
//    or any_length.
//  - P::most_written: the most values that convert() writes for one
//    block where it writes past the block's own (values that the next
//    block's overwrite); 0 where it writes the block's own alone.
//  - path.classify(p, c): the 64 bytes' digit, sign and minus masks at
//    p, which the layout reads (c.space may be left unset: the vector
//    kernels leave it); false where a byte is in no class.
//  - path.convert(p, b, carried, out): converts the numbers that end in
//    the block at p, the first of them with `carried` digits before p;
//    returns the end of the block's own values.
template <typename P>
concept Path = std::default_initializable<P> &&
    requires(const P path, const char* p, ByteClasses& c, const BlockNumbers& b, int carried, std::int32_t* out)
{
    typename std::integral_constant<int, P::longest_run>;
    typename std::integral_constant<std::size_t, P::most_written>;
    requires std::same_as<decltype(path.classify(p, c)), bool>;
    requires std::same_as<decltype(path.convert(p, b, carried, out)), std::int32_t*>;
};

// A path's file gives this walk over its path as its BlockWalk: the
// path's functions inlined into it (BLOCK_READER), all compiled for the
// path's instructions.
template <Path P>
BLOCK_READER static BlocksRead walk_blocks(const char* start, const char* limit, std::int32_t* out,
                                           std::int32_t* const out_end)
{
    const char* p = start;
    Carry carry = {0, 0}; // none at the start: the reader begins outside a number
    ByteClasses c;
    BlockNumbers b;
    const P path{};
    // The byte after a block tells whether its last number runs on: a
    // block is taken where one lies before the limit (the blocks that do,
    // counted once).
    for (std::ptrdiff_t blocks = (limit - start - 1) / 64;
         blocks > 0 && path.classify(p, c) && lay_out<P::longest_run>(c, is_digit(p[64]), carry, b); --blocks) {
        // The last wanted value is left to be read alone.
        auto room = static_cast<std::size_t>(out_end - out);
        if constexpr (P::most_written == 0) {
            if (room <= most_per_block && room <= static_cast<std::size_t>(set_bits(b.lasts)))
                break;
            out = path.convert(p, b, carry.digits, out);
        } else if (room > P::most_written) [[likely]] {
            out = path.convert(p, b, carry.digits, out);
        } else if (room > static_cast<std::size_t>(set_bits(b.lasts))) {
            // Near it, through a scratch that may be written past the
            // block's own values.
            std::int32_t scratch[P::most_written];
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
    return {end, out};
}

// What a path's file gives: the walk over its Path, and what it takes.
template <Path P>
constexpr BlockWalk walk_of()
{
    return {walk_blocks<P>, P::longest_run};
}
