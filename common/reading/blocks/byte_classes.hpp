#pragma once
#include "reading/blocks/bits.hpp"
#include "reading/blocks/byte_order.hpp"
#include "reading/blocks/cpu_paths.hpp"

#include <bit>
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
        std::uint64_t digit = at_least(x, '0') & ~at_least(x, '9' + 1) & ascii;
        std::uint64_t space = (equal(x, ' ') | (at_least(x, '\t') & ~at_least(x, '\r' + 1))) & ascii;
        std::uint64_t minus = equal(x, '-') & ascii;
        std::uint64_t sign = equal(x, '+') & ascii;
        c.digit |= gather(digit) << (8 * word);
        c.space |= gather(space) << (8 * word);
        c.minus |= gather(minus) << (8 * word);
        c.sign |= gather(sign | minus) << (8 * word);
    }
    return c;
}

// Whether every byte is in some class: a block with one that is not is
// not one of plain numbers.
BLOCK_INLINE bool every_byte_classed(const ByteClasses& c) { return (c.digit | c.space | c.sign) == ~std::uint64_t{0}; }

#ifdef HAVE_SSE2_PATH
// The same from four 16-byte compares (sse2.cpp); only where the CPU has
// SSE2.
ByteClasses classify_sse2(const char* p);
#endif
