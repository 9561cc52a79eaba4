// The AVX2 path: each block's byte classes looked up 32 bytes at a time,
// then its numbers converted six at a time, each from the 16 bytes that
// end with its last digit. Compiled for AVX2 here alone and run only on a
// CPU that has it; what it computes is what the plain path computes.
#include "reading/blocks/readers.hpp"

#include "reading/blocks/cpu_paths.hpp"

#ifdef HAVE_AVX2_PATH
#include "reading/blocks/layout.hpp"
#include "reading/blocks/walk.hpp"

#include <array>
#include <immintrin.h>

// Every function of this file but the headers' is compiled for AVX2: an
// inline function of a header compiled so here could be the one copy of
// it that the whole program calls.
#define AVX2 __attribute__((target("avx2,bmi,bmi2,lzcnt")))

namespace {

static_assert(Input::readable_before >= 15);

// A block of up to 32 numbers, converted six at a time (each six writes
// two values more, which the next six overwrite), writes no more than
// this many.
constexpr std::size_t most_converted = (most_per_block + 5) / 6 * 6 + 2;

// Loaded at [length], 16 bytes that take '0' from the last `length`
// bytes of a window (all of it from 16 on) and all from the bytes before
// them, which then count as 0. A window's length runs from 0 (the empty
// windows after the first) to at most 80 (the 64 bytes of the block and
// up to 16 digits before it).
constexpr auto keep_last = [] {
    std::array<char, 16 + 80> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = i < 16 ? '\xff' : '0';
    return bytes;
}();

// Entry [s] is all ones in value i where bit i of s is set: the negative
// ones of six values, and two after them that are never negative.
constexpr auto sign_rows = [] {
    std::array<std::array<std::int32_t, 8>, 64> rows{};
    for (int s = 0; s < 64; ++s)
        for (int i = 0; i < 6; ++i)
            rows[s][i] = -((s >> i) & 1);
    return rows;
}();

// The bits of `x` where `mask` has ones, packed into the low bits in
// order. (32-bit x86 has the instruction for 32 bits only.)
AVX2 inline std::uint64_t gather_bits(std::uint64_t x, std::uint64_t mask)
{
#if defined(__x86_64__)
    return _pext_u64(x, mask);
#else
    auto low = static_cast<std::uint32_t>(mask), high = static_cast<std::uint32_t>(mask >> 32);
    return _pext_u32(static_cast<std::uint32_t>(x), low) |
           std::uint64_t{_pext_u32(static_cast<std::uint32_t>(x >> 32), high)} << set_bits(low);
#endif
}

// The index of the lowest set bit, 64 for none. (The instruction itself:
// told that 0 gives 64, the compiler branches on it.)
AVX2 inline std::int64_t lowest_bit_or_64(std::uint64_t x)
{
#if defined(__x86_64__)
    return static_cast<std::int64_t>(_tzcnt_u64(x));
#else
    // Two 32-bit counts, each 32 for 0: GCC makes a 64-bit one a library call.
    std::int64_t low = _tzcnt_u32(static_cast<std::uint32_t>(x));
    return low == 32 ? 32 + _tzcnt_u32(static_cast<std::uint32_t>(x >> 32)) : low;
#endif
}

AVX2 inline std::uint64_t mask_of(__m256i bytes) // the high bit of each byte
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
}

// Each byte's classes as bits, looked up by its two halves: a class bit is
// set where both halves allow it. Bit 7 digit, bit 6 minus, bit 5 sign,
// bits 0 and 1 the two kinds of white space; bytes in no class get 0.
AVX2 inline bool classify_avx2(const char* p, ByteClasses& c)
{
    const __m256i by_low = _mm256_setr_epi8(
        // 0: '0' or ' ', 1-8: digits, 9: '9' or '\t', 10-13: '\n' '\v'/'+' '\f' '\r'/'-'
        '\x82', '\x80', '\x80', '\x80', '\x80', '\x80', '\x80', '\x80', '\x80', '\x81', 1, 0x21, 1, 0x61, 0, 0, //
        '\x82', '\x80', '\x80', '\x80', '\x80', '\x80', '\x80', '\x80', '\x80', '\x81', 1, 0x21, 1, 0x61, 0, 0);
    const __m256i by_high = _mm256_setr_epi8(
        // 0x0_: control white space, 0x2_: ' ' '+' '-', 0x3_: digits
        1, 0, 0x62, '\x80', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
        1, 0, 0x62, '\x80', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    __m256i classes[2];
    for (int half = 0; half < 2; ++half) {
        __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + std::ptrdiff_t{32} * half));
        // A byte with the high bit set looks up 0 by its low half.
        classes[half] =
            _mm256_and_si256(_mm256_shuffle_epi8(by_low, x),
                             _mm256_shuffle_epi8(by_high, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble)));
    }
    // A byte in no class: the block is not one of plain numbers.
    __m256i unknown = _mm256_cmpeq_epi8(_mm256_min_epu8(classes[0], classes[1]), _mm256_setzero_si256());
    if (!_mm256_testz_si256(unknown, unknown))
        return false;
    c.digit = mask_of(classes[0]) | mask_of(classes[1]) << 32;
    c.minus = mask_of(_mm256_slli_epi16(classes[0], 1)) | mask_of(_mm256_slli_epi16(classes[1], 1)) << 32;
    c.sign = mask_of(_mm256_slli_epi16(classes[0], 2)) | mask_of(_mm256_slli_epi16(classes[1], 2)) << 32;
    return true;
}

// A number's 16-byte window, and which of its bytes to keep: those after
// `before`, the last digit of the number before (for the block's first
// number, the byte before where it may begin). White space and signs
// count as 0, so only the digits of the number before must be cleared.
// When `lasts` is empty, a window at the block's end whose value is not
// kept.
struct Window {
    const char* bytes;
    const char* keep;
};

AVX2 inline Window next_window(const char* p, std::uint64_t& lasts, std::int64_t& before)
{
    std::int64_t last = lowest_bit_or_64(lasts);
    lasts &= lasts - 1;
    std::int64_t length = last - before;
    before = last;
    return {p + last - 15, keep_last.data() + length};
}

AVX2 inline __m256i two(const void* low, const void* high)
{
    return _mm256_loadu2_m128i(static_cast<const __m128i*>(high), static_cast<const __m128i*>(low));
}

// Two numbers of up to 16 digits, one per lane, weighed in pairs of
// digits and the pairs in fours: four 16-bit fours each, high to low.
AVX2 inline __m256i fours_of(Window w0, Window w1)
{
    // White space and signs lie below '0' and count as 0; digit pairs come
    // to at most 99, so the pairwise sums never saturate.
    __m256i digits = _mm256_subs_epu8(two(w0.bytes, w1.bytes), two(w0.keep, w1.keep));
    __m256i pairs = _mm256_maddubs_epi16(digits, _mm256_set1_epi16(0x010a)); // 10 for the left digit, 1 for the right
    return _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010064));          // 100 for the left pair, 1 for the right
}

// Six numbers from the fours of 0 and 1, 2 and 3, and 4 and 5, signed
// by the low six bits of `negative`, modulo 2^32, and two values after
// them that are 0: the fours joined in eights, and the two eights of each
// number joined, within lanes; then the lanes' numbers put in order.
AVX2 inline void join_six(__m256i fours01, __m256i fours23, __m256i fours45, std::uint64_t negative, std::int32_t* out)
{
    const __m256i ten_thousand_left = _mm256_set1_epi32(0x00012710);
    // Lane 0: the eights of numbers 0 and 2, high then low; lane 1: of 1 and 3.
    __m256i eights0123 = _mm256_madd_epi16(_mm256_packs_epi32(fours01, fours23), ten_thousand_left);
    // Lane 0: of number 4, then zeros; lane 1: of 5.
    __m256i eights45 = _mm256_madd_epi16(_mm256_packs_epi32(fours45, _mm256_setzero_si256()), ten_thousand_left);
    // Lane 0: numbers 0, 2, 4 and a zero; lane 1: 1, 3, 5 and a zero.
    __m256 a = _mm256_castsi256_ps(eights0123), b = _mm256_castsi256_ps(eights45);
    __m256i high = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    __m256i low = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    __m256i magnitude = _mm256_add_epi32(_mm256_mullo_epi32(high, _mm256_set1_epi32(100000000)), low);
    magnitude = _mm256_permutevar8x32_epi32(magnitude, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    __m256i all_if_negative = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sign_rows[negative & 63].data()));
    __m256i value = _mm256_sub_epi32(_mm256_xor_si256(magnitude, all_if_negative), all_if_negative);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), value);
}

// Converts the numbers that end in a block, six at a time: a block of
// numbers of nine or ten digits ends five or six, so this loop mostly runs
// once and its branch is foreseen. The first number may have `extra`
// digits before the block. The values after the block's own, from empty
// windows, are written after them, up to most_converted in all.
AVX2 inline void convert_block(const char* p, std::uint64_t lasts, int extra, std::uint64_t negative, std::int32_t* out)
{
    std::int64_t before = -extra - 1; // the last digit of the number before
    for (;;) {
        Window w0 = next_window(p, lasts, before);
        Window w1 = next_window(p, lasts, before);
        __m256i fours01 = fours_of(w0, w1);
        Window w2 = next_window(p, lasts, before);
        Window w3 = next_window(p, lasts, before);
        __m256i fours23 = fours_of(w2, w3);
        Window w4 = next_window(p, lasts, before);
        Window w5 = next_window(p, lasts, before);
        join_six(fours01, fours23, fours_of(w4, w5), negative, out);
        if (lasts == 0)
            return;
        negative >>= 6;
        out += 6;
    }
}

struct Avx2 {
    static constexpr int longest_run = window_digits;
    static constexpr std::size_t most_written = most_converted;

    AVX2 bool classify(const char* p, ByteClasses& c) const { return classify_avx2(p, c); }

    AVX2 std::int32_t* convert(const char* p, const BlockNumbers& b, int carried, std::int32_t* out) const
    {
        convert_block(p, b.lasts, carried, gather_bits(b.negative, b.lasts), out);
        return out + set_bits(b.lasts);
    }
};

} // namespace

AVX2 BLOCK_READER std::size_t read_blocks_avx2(Input& in, std::int32_t* values, std::size_t wanted)
{
    return read_blocks_with<Avx2>(in, values, wanted);
}
#endif
