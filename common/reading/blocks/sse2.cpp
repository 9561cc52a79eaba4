// The SSE2 path's kernel: each block's byte classes from four 16-byte
// compares, and two numbers converted in each register. Compiled for
// SSE2 and run only on a CPU that has it.
#include "reading/blocks/readers.hpp"

#include "reading/blocks/cpu_paths.hpp"

#ifdef HAVE_SSE2_PATH
#if !defined(__SSE2__) && !defined(_M_X64) && !(defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#error "this file is compiled for SSE2: the build gives it -msse2"
#endif
#include "reading/blocks/syntax.hpp"
#include "reading/blocks/walk.hpp"
#include "reading/blocks/windows.hpp"

#include <emmintrin.h>

namespace {

// The classes of 16 bytes, one bit a byte.
struct Classes16 {
    std::uint32_t digit, space, sign, minus;
};

BLOCK_INLINE Classes16 classes16_of(const char* p)
{
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto in_range = [](__m128i v, char from, int count) { // from <= v < from + count, unsigned
        __m128i d = _mm_sub_epi8(v, _mm_set1_epi8(from));
        return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(static_cast<char>(count - 1))), d);
    };
    using namespace syntax;
    __m128i digit = in_range(x, first_digit, digits);
    __m128i space =
        _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(blank)), in_range(x, first_control_space, control_spaces));
    __m128i minus_sign = _mm_cmpeq_epi8(x, _mm_set1_epi8(minus));
    __m128i sign = _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(plus)), minus_sign);
    auto bits = [](__m128i m) { return static_cast<std::uint32_t>(_mm_movemask_epi8(m)); };
    return {bits(digit), bits(space), bits(sign), bits(minus_sign)};
}

// The classes of the 64 bytes at p, all four of them, each mask joined
// from 32-bit halves, which a 32-bit CPU holds as they are.
BLOCK_INLINE ByteClasses classes_of(const char* p)
{
    const Classes16 c[4] = {classes16_of(p), classes16_of(p + 16), classes16_of(p + 32), classes16_of(p + 48)};
    auto joined = [&c](std::uint32_t Classes16::*mask) {
        return (c[0].*mask | c[1].*mask << 16) | std::uint64_t{c[2].*mask | c[3].*mask << 16} << 32;
    };
    return {joined(&Classes16::digit), joined(&Classes16::space), joined(&Classes16::sign), joined(&Classes16::minus)};
}

// A window's digits as values 0 to 9, most significant first, and the
// bytes before the number as 0.
inline __m128i digits_of(Window w)
{
    return _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w.bytes)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.keep)));
}

// A number's 16 digits weighed in pairs and the pairs in fours: four
// 32-bit fours, high to low. (No byte multiply-add before SSSE3: each
// 16-bit lane, the left digit in its low byte, times 0x0a01 has 10 times
// the left digit and the right one in its high byte.)
inline __m128i fours_of(__m128i digits, __m128i pair_weights)
{
    __m128i pairs = _mm_srli_epi16(_mm_mullo_epi16(digits, pair_weights), 8);
    return _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064)); // 100 for the left pair, 1 for the right
}

// Two numbers' eights joined, high ones times 10^8, and signed by
// signed_joins: each value in the low half of a 64-bit lane.
inline __m128i values_of(__m128i eights, unsigned signs)
{
    __m128i joins = _mm_loadu_si128(reinterpret_cast<const __m128i*>(signed_joins.rows[signs]));
    return _mm_add_epi32(_mm_mul_epu32(eights, joins),
                         _mm_mul_epu32(_mm_srli_epi64(eights, 32), _mm_srli_epi64(joins, 32)));
}

struct Sse2 {
    // Made once, before the walk, and shown to the compiler as a value
    // that it cannot know: it would make the multiplication by the known
    // constant four shifts and additions, and copies, for every window.
    __m128i pair_weights = _mm_set1_epi16(0x0a01);

    Sse2()
    {
#if defined(__GNUC__)
        __asm__("" : "+x"(pair_weights));
#endif
    }

    bool classify(const char* p, ByteClasses& c) const
    {
        c = classes_of(p);
        return every_byte_classed(c);
    }

    // The last digits of the negative numbers, where they lie.
    std::uint64_t signs(const BlockNumbers& b) const { return b.negative; }

    // Two numbers' eights, high then low, and their signs (negative_pair).
    struct Two {
        __m128i eights;
        unsigned signs;
    };

    Two two(Window first, Window second, const std::uint64_t& negative) const
    {
        __m128i fours =
            _mm_packs_epi32(fours_of(digits_of(first), pair_weights), fours_of(digits_of(second), pair_weights));
        return {_mm_madd_epi16(fours, _mm_set1_epi32(0x00012710)), // 10000 for the left four, 1 for the right
                negative_pair(negative, first, second)};
    }

    void six(Two n01, Two n23, Two n45, std::uint64_t&, std::int32_t* out) const
    {
        // Numbers 0 to 3 gathered from lanes 0 and 2 of two registers, 4
        // and 5 moved to lanes 0 and 1 of the third.
        __m128 values01 = _mm_castsi128_ps(values_of(n01.eights, n01.signs));
        __m128 values23 = _mm_castsi128_ps(values_of(n23.eights, n23.signs));
        __m128i values0123 = _mm_castps_si128(_mm_shuffle_ps(values01, values23, _MM_SHUFFLE(2, 0, 2, 0)));
        __m128i values45 = _mm_shuffle_epi32(values_of(n45.eights, n45.signs), _MM_SHUFFLE(3, 1, 2, 0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), values0123);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), values45);
    }
};

} // namespace

// The classes as the tests see them, beside the portable ones.
ByteClasses classify_sse2(const char* p) { return classes_of(p); }

constinit const BlockWalk sse2_blocks = walk_of<WindowPath<Sse2>>();
#endif
