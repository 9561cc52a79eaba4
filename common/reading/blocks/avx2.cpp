// The AVX2 path's kernel: each block's byte classes looked up 32 bytes at
// a time, and two numbers converted in each register. Compiled for AVX2
// with BMI1, BMI2 and LZCNT, which let the compiler use all that AVX2
// implies too, and run only on a CPU that has every one of them
// (cpu_checks.hpp).
#include "reading/blocks/readers.hpp"

#include "reading/blocks/cpu_paths.hpp"

#ifdef HAVE_AVX2_PATH
#if !defined(__AVX2__) || !defined(__BMI__) || !defined(__BMI2__) || !defined(__LZCNT__)
#error "this file is compiled for AVX2: the build gives it -mavx2 -mbmi -mbmi2 -mlzcnt"
#endif
#include "reading/blocks/walk.hpp"
#include "reading/blocks/windows.hpp"

#include <immintrin.h>

namespace {

// The bits of `x` where `mask` has ones, packed into the low bits in
// order. (32-bit x86 has the instruction for 32 bits only.)
inline std::uint64_t gather_bits(std::uint64_t x, std::uint64_t mask)
{
#if defined(__x86_64__)
    return _pext_u64(x, mask);
#else
    auto low = static_cast<std::uint32_t>(mask), high = static_cast<std::uint32_t>(mask >> 32);
    return _pext_u32(static_cast<std::uint32_t>(x), low) |
           std::uint64_t{_pext_u32(static_cast<std::uint32_t>(x >> 32), high)} << set_bits(low);
#endif
}

// Entry [s] is all ones in value i where bit i of s is set: the negative
// ones of six values, and two after them that are never negative.
struct SignRows {
    std::int32_t rows[64][8];
};
constexpr SignRows sign_rows = [] {
    SignRows r{};
    for (int s = 0; s < 64; ++s)
        for (int i = 0; i < 6; ++i)
            r.rows[s][i] = -((s >> i) & 1);
    return r;
}();

inline std::uint64_t mask_of(__m256i bytes) // the high bit of each byte
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
}

// 16 bytes from `low` in the low lane, 16 from `high` in the high one.
inline __m256i lanes(const void* low, const void* high)
{
    return _mm256_loadu2_m128i(static_cast<const __m128i*>(high), static_cast<const __m128i*>(low));
}

struct Avx2 {
    bool classify(const char* p, ByteClasses& c) const
    {
        const __m256i by_low = lanes(class_nibbles.by_low, class_nibbles.by_low);
        const __m256i by_high = lanes(class_nibbles.by_high, class_nibbles.by_high);
        const __m256i nibble = _mm256_set1_epi8(0x0f);
        __m256i classes[2];
        for (int half = 0; half < 2; ++half) {
            __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + std::ptrdiff_t{32} * half));
            // A byte with the high bit set looks up 0 by its low half.
            classes[half] =
                _mm256_and_si256(_mm256_shuffle_epi8(by_low, x),
                                 _mm256_shuffle_epi8(by_high, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble)));
        }
        __m256i unknown = _mm256_cmpeq_epi8(_mm256_min_epu8(classes[0], classes[1]), _mm256_setzero_si256());
        if (!_mm256_testz_si256(unknown, unknown))
            return false;
        // The class bits shifted in turn to the top, where movemask reads them.
        c.digit = mask_of(classes[0]) | mask_of(classes[1]) << 32;
        c.minus = mask_of(_mm256_slli_epi16(classes[0], 1)) | mask_of(_mm256_slli_epi16(classes[1], 1)) << 32;
        c.sign = mask_of(_mm256_slli_epi16(classes[0], 2)) | mask_of(_mm256_slli_epi16(classes[1], 2)) << 32;
        return true;
    }

    // The negative numbers' bits, packed in the numbers' order.
    using Signs = std::uint64_t;
    Signs signs(const BlockNumbers& b) const { return gather_bits(b.negative, b.lasts); }

    // Two numbers of up to 16 digits, one per lane, weighed in pairs of
    // digits and the pairs in fours: four 16-bit fours each, high to low.
    using Two = __m256i;
    Two two(Window first, Window second, const Signs&) const
    {
        // Digit pairs come to at most 99, so the pairwise sums never saturate.
        __m256i digits = _mm256_subs_epu8(lanes(first.bytes, second.bytes), lanes(first.keep, second.keep));
        __m256i pairs =
            _mm256_maddubs_epi16(digits, _mm256_set1_epi16(0x010a));    // 10 for the left digit, 1 for the right
        return _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010064)); // 100 for the left pair, 1 for the right
    }

    // The fours joined in eights, and the two eights of each number
    // joined, within lanes; then the lanes' numbers put in order.
    void six(Two fours01, Two fours23, Two fours45, Signs& negative, std::int32_t* out) const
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
        __m256i all_if_negative = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sign_rows.rows[negative & 63]));
        __m256i value = _mm256_sub_epi32(_mm256_xor_si256(magnitude, all_if_negative), all_if_negative);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), value);
        negative >>= 6;
    }
};

} // namespace

constinit const BlockWalk avx2_blocks = walk_of<WindowPath<Avx2>>();
#endif
