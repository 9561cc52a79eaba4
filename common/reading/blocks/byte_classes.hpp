#pragma once
#include "reading/blocks/byte_order.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "reading/blocks/cpu_paths.hpp"

#ifdef HAVE_SSE2_PATH
#include <emmintrin.h>
#endif

// Which of 64 bytes are digits, C white space and signs: bit i of each
// mask stands for byte i.
struct ByteClasses {
    std::uint64_t digit;
    std::uint64_t space;
    std::uint64_t sign;  // + or -
    std::uint64_t minus; // - alone
};

// The index of the lowest set bit of a mask that is not 0.
inline int lowest_bit(std::uint64_t mask)
{
#if defined(__GNUC__)
    return __builtin_ctzll(mask);
#else
    return std::countr_zero(mask);
#endif
}

// Eight bytes at a time in plain integer arithmetic. Each test works on
// the low seven bits of each byte, where adding a constant below 0x80
// cannot carry into the next byte; bytes with the high bit set are in no
// class.
inline ByteClasses classify_portable(const char* p)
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

inline ByteClasses classify(const char* p)
{
#ifdef HAVE_SSE2_PATH
    ByteClasses c = {0, 0, 0, 0};
    for (int part = 0; part < 4; ++part) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + std::ptrdiff_t{16} * part));
        auto in_range = [](__m128i v, char from, char count) { // from <= v < from + count, unsigned
            __m128i d = _mm_sub_epi8(v, _mm_set1_epi8(from));
            return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(static_cast<char>(count - 1))), d);
        };
        __m128i digit = in_range(x, '0', 10);
        __m128i space = _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(' ')), in_range(x, '\t', 5));
        __m128i minus = _mm_cmpeq_epi8(x, _mm_set1_epi8('-'));
        __m128i sign = _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('+')), minus);
        auto bits = [](__m128i m) { return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m))); };
        c.digit |= bits(digit) << (16 * part);
        c.space |= bits(space) << (16 * part);
        c.sign |= bits(sign) << (16 * part);
        c.minus |= bits(minus) << (16 * part);
    }
    return c;
#else
    return classify_portable(p);
#endif
}
