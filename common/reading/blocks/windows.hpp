#pragma once
#include "reading/blocks/bits.hpp"
#include "reading/blocks/byte_classes.hpp"
#include "reading/blocks/cpu_paths.hpp"
#include "reading/blocks/layout.hpp"
#include "reading/blocks/syntax.hpp"
#include "streams/input.hpp"

#include <cstddef>
#include <cstdint>

// The vector paths' conversion, written once over each instruction set's
// kernel: each number that ends in a block is converted from the 16
// bytes that end with its last digit (its window), six numbers at a
// time, two to a register.
//
//   struct Kernel {
//       // The 64 bytes' digits, signs and minus signs at p, looked up in
//       // class_nibbles, and c.space left unset; false where a byte is
//       // in no class.
//       bool classify(const char* p, ByteClasses& c) const;
//       // What the kernel signs six numbers by, made from a block once.
//       using Signs = …;
//       Signs signs(const BlockNumbers& b) const;
//       // Two numbers' windows, converted as far as each register goes.
//       using Two = …;
//       Two two(Window first, Window second, const Signs& s) const;
//       // Six numbers from three Twos, signed, stored at out, and two
//       // values after them that the next six overwrite; s moved on to
//       // the next six.
//       void six(Two n01, Two n23, Two n45, Signs& s, std::int32_t* out) const;
//   };

// The most digits of one number in a block that a window holds.
constexpr int window_digits = 16;

// A number's window reaches up to 15 bytes before the block.
static_assert(Input::readable_before >= window_digits - 1);

// Converted six at a time, a block of up to 32 numbers writes no more
// than this many values.
constexpr std::size_t most_converted = (most_per_block + 5) / 6 * 6 + 2;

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

BLOCK_INLINE Window next_window(const char* p, std::uint64_t& lasts, std::ptrdiff_t& before)
{
    std::ptrdiff_t last = lowest_bit_or_64(lasts);
    lasts &= lasts - 1;
    std::ptrdiff_t length = last - before;
    before = last;
    return {p + last - (window_digits - 1), keep_last.bytes + length, last};
}

// Converts the numbers that end in the block at p, the first of them with
// `carried` digits before it. A block of numbers of nine or ten digits
// ends five or six, so the loop mostly runs once and its branch is
// foreseen.
template <typename Kernel>
BLOCK_INLINE void convert_by_sixes(const Kernel& kernel, const char* p, const BlockNumbers& b, int carried,
                                   std::int32_t* out)
{
    typename Kernel::Signs signs = kernel.signs(b);
    std::uint64_t lasts = b.lasts;
    std::ptrdiff_t before = -carried - 1; // the last digit of the number before
    for (;;) {
        Window w0 = next_window(p, lasts, before);
        Window w1 = next_window(p, lasts, before);
        auto n01 = kernel.two(w0, w1, signs);
        Window w2 = next_window(p, lasts, before);
        Window w3 = next_window(p, lasts, before);
        auto n23 = kernel.two(w2, w3, signs);
        Window w4 = next_window(p, lasts, before);
        Window w5 = next_window(p, lasts, before);
        kernel.six(n01, n23, kernel.two(w4, w5, signs), signs, out);
        if (lasts == 0)
            return;
        out += 6;
    }
}

// A vector path (walk.hpp) over its kernel, which is made once, before
// the walk.
template <typename Kernel>
struct WindowPath {
    static constexpr int longest_run = window_digits;
    static constexpr std::size_t most_written = most_converted;

    Kernel kernel;

    bool classify(const char* p, ByteClasses& c) const { return kernel.classify(p, c); }

    std::int32_t* convert(const char* p, const BlockNumbers& b, int carried, std::int32_t* out) const
    {
        convert_by_sixes(kernel, p, b, carried, out);
        return out + set_bits(b.lasts);
    }
};
