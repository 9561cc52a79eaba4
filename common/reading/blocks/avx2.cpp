// The AVX2 path's kernel: each block's byte classes looked up 32 bytes at
// a time, and two numbers converted in each register. Compiled for AVX2
// with BMI1, BMI2 and LZCNT, which let the compiler use all that AVX2
// implies too, and run only on a CPU that has every one of them
// (cpu_checks.hpp).
#include "reading/blocks/readers.hpp"

#include "reading/blocks/cpu_paths.hpp"

#ifdef HAVE_AVX2_PATH
#if !defined(__AVX2__) || !defined(__BMI__) || !defined(__BMI2__) || !defined(__LZCNT__) || !defined(__POPCNT__)
#error "this file is compiled for AVX2: the build gives it -mavx2 -mbmi -mbmi2 -mlzcnt -mpopcnt"
#endif
#include "reading/blocks/by_halves.hpp"
#include "reading/blocks/walk.hpp"
#include "reading/blocks/windows.hpp"

#include <immintrin.h>

namespace {

// Where each number's sign is read: from the block's negative numbers'
// bits, the bit at the number's last digit, as the other kernels read it
// (not PEXT: cpu_checks.hpp says why). BT takes a register's bit by the
// low bits of the index, and SBB and ADC shift it in. (The windows after
// the block's last number, at 64, read any bit.)
#if defined(__x86_64__)
using NegativeBits = std::uint64_t;

inline NegativeBits negative_bits(std::uint64_t negative) { return negative; }

inline std::uint64_t word_of(NegativeBits negative, std::ptrdiff_t) { return negative; }
#else
// On 32-bit x86, in 32-bit words, the one that holds a bit read by the
// bit's index; the last, for the windows at 64, holds none.
struct NegativeBits {
    std::uint32_t words[3];
};

inline NegativeBits negative_bits(std::uint64_t negative)
{
    return {{static_cast<std::uint32_t>(negative), static_cast<std::uint32_t>(negative >> 32), 0}};
}

inline std::uint32_t word_of(const NegativeBits& negative, std::ptrdiff_t last) { return negative.words[last >> 5]; }
#endif

// Two numbers' signs as one number, -2 for the first one negative and 1
// for the second: from -2 to 1.
inline std::ptrdiff_t negatives(const NegativeBits& negative, std::ptrdiff_t first_last, std::ptrdiff_t second_last)
{
    std::ptrdiff_t bits;
    __asm__("bt %[last], %[word]\n\tsbb %[bits], %[bits]"
            : [bits] "=r"(bits)
            : [word] "r"(word_of(negative, first_last)), [last] "r"(first_last)
            : "cc");
    __asm__("bt %[last], %[word]\n\tadc %[bits], %[bits]"
            : [bits] "+r"(bits)
            : [word] "r"(word_of(negative, second_last)), [last] "r"(second_last)
            : "cc");
    return bits;
}

// What the eights' conversion weighs each 16-bit four by: the left of
// each pair by 10000 and the right by 1, and both by -1 for a negative
// number, so that the eights come out signed. Of four numbers whose fours
// lie as group() lays them, lane 0 the first and third and lane 1 the
// second and fourth, row [10 + 4 * negatives(first two) +
// negatives(other two)] of `of_four`; of two, lane 0 the first and lane 1
// the second, each twice, row [2 + negatives()] of `of_two`.
struct SignedFours {
    std::int16_t of_four[16][16];
    std::int16_t of_two[4][16];
};
constexpr SignedFours make_signed_fours()
{
    SignedFours t{};
    auto weight = [](int i, bool negative) {
        return static_cast<std::int16_t>((i % 2 == 0 ? 10000 : 1) * (negative ? -1 : 1));
    };
    for (int signs = 0; signs < 16; ++signs) { // bit k: whether number k is negative
        auto is = [&](int k) { return (signs >> k) & 1; };
        for (int i = 0; i < 16; ++i) {
            t.of_four[10 + 4 * (-2 * is(0) + is(1)) + (-2 * is(2) + is(3))][i] =
                weight(i, is(i / 8 + 2 * (i % 8 / 4)) != 0);
            if (signs < 4)
                t.of_two[2 - 2 * is(0) + is(1)][i] = weight(i, is(i / 8) != 0);
        }
    }
    return t;
}

// Which lanes of a group's values add() keeps, as bytes that it widens to
// 32-bit masks: row [real], those whose value's number (lanes 0 to 7 hold
// values 0, 2, 4, 4, 1, 3, 5 and 5) lies below `real`, which never
// exceeds the block's count of numbers. Indexed by the count itself (in
// rows of 8 bytes, the most that an address scales its index by), the
// row takes no instruction to find, and no vector register.
using KeptLanes = std::int8_t[most_per_block + 1][8];

// The kernel's tables, in one object.
struct Tables {
    KeepLast keep_last;
    SignedFours signed_fours;
    KeptLanes kept_lanes;
};
constexpr Tables avx2_tables = [] {
    Tables t{keep_last, make_signed_fours(), {}};
    constexpr int numbers_of_lanes[8] = {0, 2, 4, lane_past_values, 1, 3, 5, lane_past_values};
    for (int real = 0; real <= static_cast<int>(most_per_block); ++real)
        for (int lane = 0; lane < 8; ++lane)
            t.kept_lanes[real][lane] = numbers_of_lanes[lane] < real ? -1 : 0;
    return t;
}();

// 16 bytes from `low` in the low lane, 16 from `high` in the high one.
inline __m256i lanes(const void* low, const void* high)
{
    return _mm256_loadu2_m128i(static_cast<const __m128i*>(high), static_cast<const __m128i*>(low));
}

struct Avx2 {
#if defined(__clang__)
    // Read where they are: Clang keeps their address in a register all
    // the same, and would keep the vectors below on the stack too, beside
    // a copy read by index.
    static constexpr const Tables& tables = avx2_tables;
#else
    // The kernel's own copy of the tables, which the walk holds on its
    // stack (made once for a walk): read from the stack pointer, they
    // take no register for their address, and GCC keeps more of the
    // block's values in registers.
    Tables tables = avx2_tables;
#endif
    const KeepLast& keep_last() const { return tables.keep_last; }

    // Made once, before the walk over the blocks, and kept in registers
    // (windows.hpp's unknown()).
    __m256i by_low = unknown(lanes(class_nibbles.by_low, class_nibbles.by_low));
    __m256i by_high = unknown(lanes(class_nibbles.by_high, class_nibbles.by_high));
    __m256i nibble = unknown(_mm256_set1_epi8(0x0f));
    // What each step of the conversion weighs its left part by, and 1 for
    // the right: digits by 10, pairs by 100 (and fours by 10000, and by
    // the sign: signed_fours), eights by 10^8.
    __m256i digit_weights = unknown(_mm256_set1_epi16(0x010a));
    __m256i pair_weights = unknown(_mm256_set1_epi32(0x00010064));
    __m256i eight_weight = unknown(_mm256_set1_epi32(100000000));
    // The order of the six numbers' lanes (group()).
    __m256i in_order = unknown(_mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));

    // The steps of classify_by_halves (by_halves.hpp), 32 bytes at a time.
    using Register = __m256i;
    static __m256i register_at(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    // A byte from 0x80 looks up 0 by its low half.
    __m256i classes_by_low(__m256i x) const { return _mm256_shuffle_epi8(by_low, x); }
    __m256i classes_by_high(__m256i x) const
    {
        return _mm256_shuffle_epi8(by_high, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble));
    }
    static __m256i least(__m256i a, __m256i b) { return _mm256_min_epu8(a, b); }
    static bool any_zero(__m256i x)
    {
        __m256i zeros = _mm256_cmpeq_epi8(x, _mm256_setzero_si256());
        return !_mm256_testz_si256(zeros, zeros);
    }
    template <int bits>
    static std::uint64_t top_bits(const __m256i (&x)[2]) // moved to the top, where movemask reads them
    {
        auto mask = [](__m256i r) { return std::uint64_t{unsigned(_mm256_movemask_epi8(_mm256_slli_epi16(r, bits)))}; };
        return mask(x[0]) | mask(x[1]) << 32;
    }

    bool classify(const char* p, ByteClasses& c) const { return classify_by_halves(*this, p, c); }

    // The last digits of the negative numbers, where they lie.
    using Signs = NegativeBits;
    Signs signs(const BlockNumbers& b) const { return negative_bits(b.negative); }

    // Two numbers of up to 16 digits, one per lane, weighed in pairs of
    // digits and the pairs in fours: four 32-bit fours each, high to low;
    // and their signs (negatives()).
    struct Part {
        __m256i fours;
        std::ptrdiff_t negatives;
    };

    Part part(const Window (&w)[2], const Signs& negative) const
    {
        // Digit pairs come to at most 99, so the pairwise sums never saturate.
        __m256i digits = _mm256_subs_epu8(lanes(w[0].bytes, w[1].bytes), lanes(w[0].keep, w[1].keep));
        return {_mm256_madd_epi16(_mm256_maddubs_epi16(digits, digit_weights), pair_weights),
                negatives(negative, w[0].last, w[1].last)};
    }

    // Two windows to a part, three to a group: six values stored, and two that the next group overwrites.
    static constexpr std::size_t windows_per_part = 2, parts_per_group = 3, group_writes = 8;

    // The fours joined in eights, signed, and the two eights of each
    // number joined, within lanes: lane 0 holds values 0, 2, 4 and 4
    // again; lane 1 values 1, 3, 5 and 5.
    __m256i values_of(const Part (&n)[3]) const
    {
        // Lane 0: the eights of numbers 0 and 2, high then low; lane 1: of 1 and 3.
        __m256i eights0123 =
            _mm256_madd_epi16(_mm256_packs_epi32(n[0].fours, n[1].fours),
                              signed_weights(tables.signed_fours.of_four[10 + 4 * n[0].negatives + n[1].negatives]));
        // Lane 0: of number 4, twice; lane 1: of 5.
        __m256i eights45 = _mm256_madd_epi16(_mm256_packs_epi32(n[2].fours, n[2].fours),
                                             signed_weights(tables.signed_fours.of_two[2 + n[2].negatives]));
        // Lane 0: numbers 0, 2, 4 and 4 again; lane 1: 1, 3, 5 and 5.
        __m256 a = _mm256_castsi256_ps(eights0123), b = _mm256_castsi256_ps(eights45);
        __m256i high = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
        __m256i low = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        return _mm256_add_epi32(_mm256_mullo_epi32(high, eight_weight), low);
    }

    // The lanes' numbers put in order.
    void group(const Part (&n)[3], Signs&, std::int32_t* out) const
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permutevar8x32_epi32(values_of(n), in_order));
    }

    // In four 64-bit lanes, each value widened into one of them, in the
    // lanes' order.
    using Sum = __m256i;

    void add(const Part (&n)[3], Signs&, std::size_t real, Sum& sum) const
    {
        __m256i kept = _mm256_cvtepi8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(tables.kept_lanes[real])));
        __m256i values = _mm256_and_si256(values_of(n), kept);
        sum = _mm256_add_epi64(sum, _mm256_add_epi64(_mm256_cvtepi32_epi64(_mm256_castsi256_si128(values)),
                                                     _mm256_cvtepi32_epi64(_mm256_extracti128_si256(values, 1))));
    }

    static __m256i signed_weights(const std::int16_t* row)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
    }
};

} // namespace

constinit const BlockWalk avx2_blocks = walk_of<WindowPath<Avx2>>();
constinit const BlockSums avx2_block_sums = walk_into_total<WindowPath<Avx2>>;
#endif
