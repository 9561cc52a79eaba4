#pragma once
#include "reading/blocks/bits.hpp"
#include "reading/blocks/byte_classes.hpp"
#include "reading/blocks/cpu_paths.hpp"
#include "reading/blocks/layout.hpp"
#include "reading/blocks/syntax.hpp"
#include "streams/input.hpp"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

// The vector paths' conversion, written once over each instruction set's
// kernel: each number that ends in a block is converted from the 16
// bytes that end with its last digit (its window): a few windows to a
// part, which the kernel converts apart, and a few parts to a group, which
// it joins and stores at once (two windows to a register of 128 bits and
// three registers; on RISC-V V six windows in one register group).

// The most digits of one number in a block that a window holds.
constexpr int window_digits = 16;

// A number's window reaches up to 15 bytes before the block.
static_assert(Input::readable_before >= window_digits - 1);

// Loaded at [length], 16 bytes that take '0' from the last `length`
// bytes of a window (all of it from 16 on) and all from the bytes before
// them, which then count as 0; white space and signs, which lie below
// '0', count as 0 too. A window's length runs from 0 (the empty windows
// after the block's last number) to at most 80 (the 64 bytes of the
// block and up to 16 digits before it).
struct KeepLast {
    unsigned char bytes[window_digits + 64 + window_digits];
};
constexpr KeepLast keep_last = [] {
    KeepLast k{};
    for (std::size_t i = 0; i < sizeof k.bytes; ++i)
        k.bytes[i] = i < window_digits ? 0xff : syntax::first_digit;
    return k;
}();

// A number's window, and which of its bytes to keep, those after the last
// digit of the number before (for the block's first number, the byte
// before where it may begin); `last` is where its last digit lies. When
// the block has no more numbers, a window at its end whose value is not
// kept.
struct Window {
    const char* bytes;
    const unsigned char* keep;
    std::ptrdiff_t last;
};

// How far before a block's start the address lies to which each window's
// last digit is added (window_base): on aarch64 and POWER where the
// block's first window would start, since they load from the sum of two
// registers in one instruction (POWER8's vector loads from no other
// address), and GCC would otherwise add the last digit to the block's
// start and then the offset, or load at an offset from that sum, in two;
// elsewhere the block's start, from which x86 and z load at the sum and
// an offset in one instruction, and where the register more may cost
// more than it saves: on 32-bit x86 and 32-bit ARM, whose registers are
// few, and with GCC for z.
#if defined(__aarch64__) || defined(__powerpc64__)
constexpr std::ptrdiff_t window_base_offset = window_digits - 1;
#else
constexpr std::ptrdiff_t window_base_offset = 0;
#endif

BLOCK_INLINE const char* window_base(const char* p) { return p - window_base_offset; }

// The next window of the block whose window_base() is `base`.
BLOCK_INLINE Window next_window(const char* base, std::uint64_t& lasts, std::ptrdiff_t& before, const KeepLast& keep)
{
    std::ptrdiff_t last = take_lowest_or_64(lasts);
    std::ptrdiff_t length = last - before;
    before = last;
    return {base + last - (window_digits - 1 - window_base_offset), keep.bytes + length, last};
}

// The copy of keep_last that a kernel's windows read: its own,
// kernel.keep_last(), where it holds one with its other tables; else
// keep_last.
template <typename K>
BLOCK_INLINE const KeepLast& keep_last_of(const K& kernel)
{
    if constexpr (requires { kernel.keep_last(); })
        return kernel.keep_last();
    else
        return keep_last;
}

// Whether the numbers of two windows are negative, as bits 0 and 1, by
// the last digits of the block's negative numbers.
BLOCK_INLINE unsigned negative_pair(std::uint64_t negative, const Window& first, const Window& second)
{
    return static_cast<unsigned>((negative >> (first.last & 63)) & 1) |
           static_cast<unsigned>((negative >> (second.last & 63)) & 1) << 1;
}

// The last step of two numbers' conversion where a kernel multiplies
// each number's eights, high then low, and adds them: row [s] weighs
// them by 10^8 and 1, the first number's by -1 where bit 0 of s is set
// and the second's where bit 1 is (negative_pair), and so signs them
// too, modulo 2^32.
constexpr std::uint32_t signed_joins[4][4] = {{100000000, 1, 100000000, 1},
                                              {0u - 100000000, 0u - 1, 100000000, 1},
                                              {100000000, 1, 0u - 100000000, 0u - 1},
                                              {0u - 100000000, 0u - 1, 0u - 100000000, 0u - 1}};

// A value shown to the compiler as one that it cannot know. A kernel's
// constants, made once before the walk and shown so, are kept in
// registers: known ones the compiler would load again for every block
// (and Clang for z makes a lookup in a known table a splat of one of its
// bytes, which is wrong). A number or an address is shown so in a general
// register (a table's address, which GCC would make again for every
// block; a mask, which it would move out of a vector register again for
// each use).
template <typename V>
BLOCK_INLINE V unknown(V v)
{
    if constexpr (std::is_integral_v<V> || std::is_pointer_v<V>) {
        __asm__("" : "+r"(v));
    } else {
#if defined(__x86_64__) || defined(__i386__)
        __asm__("" : "+x"(v));
#elif defined(__aarch64__) || defined(__arm__)
        __asm__("" : "+w"(v));
#elif defined(__powerpc64__) || defined(__s390x__)
        __asm__("" : "+v"(v));
#endif
    }
    return v;
}

// What a kernel signs a block's numbers by: what its signs(b) makes,
// where it has one, else the last digits of the negative numbers, where
// they lie (b.negative).
template <typename K>
BLOCK_INLINE auto signs_of(const K& kernel, const BlockNumbers& b)
{
    if constexpr (requires { kernel.signs(b); })
        return kernel.signs(b);
    else
        return b.negative;
}

template <typename K>
using SignsOf = decltype(signs_of(std::declval<const K&>(), std::declval<const BlockNumbers&>()));

// What an instruction set's kernel gives the conversion below, each of
// the type given. A kernel is made once, before the walk, and may hold
// constants that it keeps in registers (unknown()).
//  - kernel.classify(p, c) -> bool: the 64 bytes' digit, sign and minus
//    masks at p, which the layout reads (c.space may be left unset: the
//    vector kernels leave it); false where a byte is in no class.
//  - kernel.signs(b), where the kernel has it (else b.negative): what
//    the kernel signs the block's numbers by, s, of a type that the
//    conversion copies (SignsOf).
//  - kernel.keep_last(), where the kernel has it: its copy of keep_last,
//    which the windows read (keep_last_of).
//  - kernel.part(windows, s) -> K::Part: K::windows_per_part (1 or more)
//    windows of numbers in order, converted as far as they go apart; a
//    value that the conversion copies.
//  - kernel.group(parts, s, out) -> void: K::parts_per_group (1 or more)
//    parts' numbers signed, stored at out, and values after them that the
//    next group overwrites, at most K::group_writes in all; s moved on.
//  - kernel.add(parts, s, real, sum) -> void: the same values, the first
//    `real` of them (all where `real` is more), added to a K::Sum, which
//    starts as K::Sum{} (zero): a number, or a vector of 64-bit lanes
//    whose sum is the total (total_of), which wraps modulo 2^64 only
//    where the total does; s moved on as group() moves it. The values
//    that group() writes past the group's are never added
//    (lane_past_values).
//  - K::first_group_apart, where the kernel has it: false where one loop
//    over all of a block's groups serves it better (first_group_apart).
template <typename K>
concept Kernel = std::default_initializable<K> && std::copyable<SignsOf<K>> && std::copyable<typename K::Part> &&
    std::default_initializable<typename K::Sum> && std::copyable<typename K::Sum> &&
    requires(const K kernel, const char* p, ByteClasses& c, const Window (&windows)[K::windows_per_part], SignsOf<K>& s,
             const typename K::Part (&parts)[K::parts_per_group], std::int32_t* out, std::size_t real,
             typename K::Sum& sum)
{
    requires std::same_as<decltype(kernel.classify(p, c)), bool>;
    requires std::same_as<decltype(kernel.part(windows, std::as_const(s))), typename K::Part>;
    requires std::same_as<decltype(kernel.group(parts, s, out)), void>;
    requires std::same_as<decltype(kernel.add(parts, s, real, sum)), void>;
    typename std::integral_constant<std::size_t, K::group_writes>;
    requires K::windows_per_part >= 1 && K::parts_per_group >= 1 &&
        K::group_writes >= std::size_t{K::windows_per_part} * K::parts_per_group;
};

template <Kernel K>
constexpr std::size_t numbers_per_group = std::size_t{K::windows_per_part} * K::parts_per_group;

// The number of the lanes past a group's values, where a kernel numbers
// its lanes by the values that they hold and keeps those below `real`
// (add()): no `real` reaches it, since no block holds more numbers.
constexpr int lane_past_values = static_cast<int>(most_per_block);

// The total that a kernel's sum holds (Kernel): the sum of its lanes,
// modulo 2^64.
template <typename Sum>
BLOCK_INLINE std::int64_t total_of(const Sum& sum)
{
    if constexpr (std::is_integral_v<Sum>) {
        return sum;
    } else {
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < sizeof sum / sizeof sum[0]; ++i)
            total += static_cast<std::uint64_t>(sum[i]);
        return static_cast<std::int64_t>(total);
    }
}

// Whether a kernel's first group of a block is made apart from the
// later ones, which a loop of their own makes where there are any: what
// K::first_group_apart says, where the kernel has it, else true. Apart,
// the first group is no loop's body, and the compilers keep more of the
// block's values in registers around it; a kernel that some compiler
// serves better with one loop over all the groups says so.
template <Kernel K>
constexpr bool first_group_apart = [] {
    if constexpr (requires { K::first_group_apart; })
        return K::first_group_apart;
    else
        return true;
}();

// Makes the groups of the numbers that end in the block at p, the first
// of them with `carried` digits before it, and gives each to
// take(parts, s, first, rest), `first` the count of the block's numbers
// before it and `rest` the count of those from it on. A block of numbers
// of nine or ten digits ends five or six, so that mostly the first group
// is the only one (six or more to a group), and the branch to the later
// ones is foreseen. The windows and parts are made in order, as a braced
// list's elements are, without a loop.
template <Kernel K, typename Take>
BLOCK_INLINE void for_each_group(const K& kernel, const char* p, const BlockNumbers& b, std::ptrdiff_t carried,
                                 Take take)
{
    SignsOf<K> signs = signs_of(kernel, b);
    std::uint64_t lasts = lowest_first(b.lasts);
    std::ptrdiff_t before = -carried - 1; // the last digit of the number before
    const char* base = window_base(p);
    auto part = [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        return kernel.part({((void)I, next_window(base, lasts, before, keep_last_of(kernel)))...},
                           std::as_const(signs));
    };
    auto group = [&]<std::size_t... I>(std::index_sequence<I...>, std::size_t first, std::size_t rest)
        BLOCK_INLINE_LAMBDA
    {
        const typename K::Part parts[] = {((void)I, part(std::make_index_sequence<K::windows_per_part>{}))...};
        take(parts, signs, first, rest);
    };
    constexpr auto parts = std::make_index_sequence<K::parts_per_group>{};
    constexpr std::size_t per_group = numbers_per_group<K>;
    // Counted in b.lasts, not in its lowest_first() form: the count that
    // the walk and add() take of it too, which the compiler then makes once.
    auto block_numbers = static_cast<std::size_t>(set_bits(b.lasts));
    if constexpr (first_group_apart<K>) {
        group(parts, 0, block_numbers);
        // The later groups' `rest` counted from the numbers yet to
        // convert, not from `first`: GCC would carry `first`, or an
        // address made from it, past the first group.
        if (lasts != 0) [[unlikely]]
            for (std::size_t first = per_group;; first += per_group) {
                group(parts, first, static_cast<std::size_t>(set_bits(lasts)));
                if (lasts == 0)
                    break;
            }
    } else {
        for (std::size_t first = 0;; first += per_group) {
            group(parts, first, block_numbers - first);
            if (lasts == 0)
                return;
        }
    }
}

// A vector path (walk.hpp) over its kernel, which is made once, before
// the walk.
template <Kernel K>
struct WindowPath {
    static constexpr int longest_run = window_digits;
    // Converted a group at a time, a block of up to 32 numbers writes no
    // more than this many values: its last group begins at the last
    // multiple of the group's count below 32.
    static constexpr std::size_t most_written =
        (most_per_block - 1) / numbers_per_group<K> * numbers_per_group<K> + K::group_writes;

    K kernel;

    bool classify(const char* p, ByteClasses& c) const { return kernel.classify(p, c); }

    std::int32_t* convert(const char* p, const BlockNumbers& b, std::ptrdiff_t carried, std::int32_t* out) const
    {
        for_each_group(kernel, p, b, carried, [&](const auto& parts, SignsOf<K>& s, std::size_t first, std::size_t) {
            kernel.group(parts, s, out + first);
        });
        return out + set_bits(b.lasts);
    }

    struct Total {
        typename K::Sum sum{};
        std::int64_t value() const { return total_of(sum); }
    };

    // Each group's values added where the kernel makes them: all of a
    // group but the block's last, of which those of the block's numbers.
    std::size_t add(const char* p, const BlockNumbers& b, std::ptrdiff_t carried, Total& total) const
    {
        for_each_group(kernel, p, b, carried, [&](const auto& parts, SignsOf<K>& s, std::size_t, std::size_t rest) {
            kernel.add(parts, s, rest, total.sum);
        });
        return static_cast<std::size_t>(set_bits(b.lasts));
    }
};
