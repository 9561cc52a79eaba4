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
#include <utility>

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
//  - path.add(p, b, carried, total): adds the same numbers to a
//    P::Total, which the walk makes as P::Total{} and whose value() is
//    the sum, exact wherever it fits 64 bits; returns how many it added.
template <typename P>
concept Path = std::default_initializable<P> &&
    requires(const P path, const char* p, ByteClasses& c, const BlockNumbers& b, std::ptrdiff_t carried,
             std::int32_t* out, typename P::Total& total)
{
    typename std::integral_constant<int, P::longest_run>;
    typename std::integral_constant<std::size_t, P::most_written>;
    requires std::same_as<decltype(path.classify(p, c)), bool>;
    requires std::same_as<decltype(path.convert(p, b, carried, out)), std::int32_t*>;
    requires std::same_as<decltype(path.add(p, b, carried, total)), std::size_t>;
    requires std::same_as<decltype(std::as_const(total).value()), std::int64_t>;
};

// Where a walk puts the values of the blocks that it takes, each of
// which it may refuse (take() false): the walk then ends before it.

// Into an array, whose last wanted value is left to be read alone.
template <Path P>
struct IntoValues {
    // Converting a block where more than this many values are wanted
    // writes no further than the last; nearer the end, as many are
    // written as wanted, the last excluded.
    static constexpr std::size_t roomy = P::most_written > most_per_block ? P::most_written : most_per_block;

    std::int32_t* out;
    std::int32_t* const end;
    std::int32_t* const roomy_end = end - out > static_cast<std::ptrdiff_t>(roomy) ? end - roomy : out;

    // Near the end, converted through a scratch that may be written past
    // the block's own values. (One call of convert(), which every
    // compiler then inlines.)
    bool take(const P& path, const char* p, const BlockNumbers& b, std::ptrdiff_t carried)
    {
        std::int32_t scratch[P::most_written != 0 ? P::most_written : 1];
        std::int32_t* to = out;
        if (out >= roomy_end) [[unlikely]] {
            if (end - out <= set_bits(b.lasts))
                return false;
            if constexpr (P::most_written != 0)
                to = scratch;
        }
        std::int32_t* own_end = path.convert(p, b, carried, to);
        if (to == out) [[likely]]
            out = own_end;
        else
            for (const std::int32_t* v = scratch; v != own_end;)
                *out++ = *v++;
        return true;
    }
};

// Into a total, of at most `left` values, the last excluded.
template <Path P>
struct IntoTotal {
    std::size_t left;
    typename P::Total total{};

    bool take(const P& path, const char* p, const BlockNumbers& b, std::ptrdiff_t carried)
    {
        if (left <= most_per_block && left <= static_cast<std::size_t>(set_bits(b.lasts)))
            return false;
        left -= path.add(p, b, carried, total);
        return true;
    }
};

// The walk over the blocks from `start`, the input's characters ending
// at `limit`, into `into`; returns where the reading ends, before the
// number that runs into the first block not taken, its sign included.
template <Path P, typename Into>
BLOCK_INLINE const char* walk(const char* start, const char* limit, Into& into)
{
    const char* p = start;
    Carry carry = {0, 0}; // none at the start: the reader begins outside a number
    ByteClasses c;
    BlockNumbers b;
    const P path{};
    // The byte after a block tells whether its last number runs on: a
    // block is taken where one lies before the limit.
    for (const char* const blocks_end = start + (limit - start - 1) / 64 * 64;
         p < blocks_end && path.classify(p, c) && lay_out<P::longest_run>(c, is_digit(p[64]), carry, b) &&
         into.take(path, p, b, carry.digits);
         p += 64)
        carry = b.carry;
    const char* end = p - carry.digits;
    if (p != start && is_sign(end[-1]))
        --end;
    return end;
}

// A path's file gives these walks over its path, as its BlockWalk and
// its BlockSums: the path's functions inlined into them (BLOCK_READER),
// all compiled for the path's instructions.
template <Path P>
BLOCK_READER static BlocksRead walk_into_values(const char* start, const char* limit, std::int32_t* out,
                                                std::int32_t* const out_end)
{
    IntoValues<P> into{out, out_end};
    const char* end = walk<P>(start, limit, into);
    return {end, into.out};
}

// (GCC would save the registers that a block's groups take around each
// block's groups, and restore them after, rather than once for the walk:
// on aarch64 six instructions a block.)
template <Path P>
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-shrink-wrap-separate")))
#endif
BLOCK_READER static BlocksAdded
walk_into_total(const char* start, const char* limit, std::size_t wanted)
{
    IntoTotal<P> into{wanted};
    // The count wanted, read again at the end from the stack: GCC would
    // hold it in a register for the whole walk, one that the blocks need.
    const volatile std::size_t count_wanted = wanted;
    const char* end = walk<P>(start, limit, into);
    return {end, count_wanted - into.left, into.total.value()};
}

// What a path's file gives as its BlockWalk: the walk into values over
// its Path, and what it takes.
template <Path P>
constexpr BlockWalk walk_of()
{
    return {walk_into_values<P>, P::longest_run};
}
