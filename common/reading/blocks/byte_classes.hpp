#pragma once
#include "reading/blocks/byte_order.hpp"
#include "reading/blocks/cpu_paths.hpp"
#include "reading/blocks/syntax.hpp"

#include <cstddef>
#include <cstdint>

// Which of 64 bytes are digits, C white space and signs: bit i of each
// mask stands for byte i.
struct ByteClasses {
    std::uint64_t digit;
    std::uint64_t space;
    std::uint64_t sign;  // + or -
    std::uint64_t minus; // - alone
};

// Eight bytes at a time in plain integer arithmetic. Each test works on
// the low seven bits of each byte, where adding a constant below 0x80
// cannot carry into the next byte; bytes with the high bit set are in no
// class.
BLOCK_INLINE ByteClasses classify_portable(const char* p)
{
    constexpr std::uint64_t ones = 0x0101010101010101, high = ones * 0x80, low = ones * 0x7f;
    // High bit of byte x set where x >= n (x below 0x80).
    auto at_least = [&](std::uint64_t x, unsigned n) { return (x + ones * (0x80 - n)) & high; };
    auto equal = [&](std::uint64_t x, unsigned n) {
        std::uint64_t d = x ^ (ones * n);
        return ~(((d & low) + low) | d) & high;
    };
    // Gathers the high bits of the eight bytes into eight bits.
    auto gather = [](std::uint64_t m) { return ((m >> 7) * 0x0102040810204080) >> 56; };

    ByteClasses c = {0, 0, 0, 0};
    for (int word = 0; word < 8; ++word) {
        std::uint64_t w = load_first_low(p + std::ptrdiff_t{8} * word);
        std::uint64_t ascii = ~w & high;
        std::uint64_t x = w & low;
        using namespace syntax;
        std::uint64_t digit = at_least(x, first_digit) & ~at_least(x, first_digit + digits) & ascii;
        std::uint64_t space = (equal(x, blank) | (at_least(x, first_control_space) &
                                                  ~at_least(x, first_control_space + control_spaces))) &
                              ascii;
        std::uint64_t minus_sign = equal(x, minus) & ascii;
        std::uint64_t sign = equal(x, plus) & ascii;
        c.digit |= gather(digit) << (8 * word);
        c.space |= gather(space) << (8 * word);
        c.minus |= gather(minus_sign) << (8 * word);
        c.sign |= gather(sign | minus_sign) << (8 * word);
    }
    return c;
}

// The vector paths look each byte's classes up by its two halves, as
// bits: a class bit is set where both halves allow it (by_halves.hpp).
// Bit 7 digit, bit 6 minus, bit 5 sign, the order in which the kernels
// gather them from the top; white space takes a low bit for each high
// half at which it lies. A byte in no class, or from 0x80, gets 0.
constexpr unsigned char digit_class = 0x80, minus_class = 0x40, sign_class = 0x20;

struct ClassNibbles {
    unsigned char by_low[16];
    unsigned char by_high[16];
};

constexpr ClassNibbles class_nibbles = [] {
    ClassNibbles t{};
    unsigned char space_class = 1;
    for (int high = 0; high < 8; ++high) {
        bool spaces = false;
        for (int low = 0; low < 16; ++low) {
            auto c = static_cast<char>(high << 4 | low);
            unsigned classes = (is_digit(c) ? digit_class : 0) | (c == syntax::minus ? minus_class : 0) |
                               (is_sign(c) ? sign_class : 0) | (is_space(c) ? space_class : 0);
            spaces = spaces || is_space(c);
            t.by_low[low] |= classes;
            t.by_high[high] |= classes;
        }
        if (spaces)
            space_class <<= 1;
    }
    return t;
}();

// Such a lookup can tell only the sets of bytes that are a set of low
// halves at each of some high ones: so are the digits, signs and white
// space of the syntax, and the tables find every byte's classes.
static_assert(
    [] {
        for (int b = 0; b < 256; ++b) {
            auto c = static_cast<char>(b);
            unsigned classes = class_nibbles.by_low[b & 15] & class_nibbles.by_high[b >> 4];
            if (((classes & digit_class) != 0) != is_digit(c) ||
                ((classes & minus_class) != 0) != (c == syntax::minus) || ((classes & sign_class) != 0) != is_sign(c) ||
                (classes != 0) != (is_digit(c) || is_sign(c) || is_space(c)))
                return false;
        }
        return true;
    }(),
    "the byte classes by halves must be those of the syntax");

// Whether every byte is in some class: a block with one that is not is
// not one of plain numbers.
BLOCK_INLINE bool every_byte_classed(const ByteClasses& c) { return (c.digit | c.space | c.sign) == ~std::uint64_t{0}; }

#ifdef HAVE_SSE2_PATH
// The same from four 16-byte compares (sse2.cpp); only where the CPU has
// SSE2.
ByteClasses classify_sse2(const char* p);
#endif
