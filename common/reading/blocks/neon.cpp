// The NEON path: each block's byte classes looked up 16 bytes at a time,
// then its numbers converted six at a time, each from the 16 bytes that
// end with its last digit, as the AVX2 path does. On 32-bit ARM compiled
// for NEON here alone and run only where the CPU has it; what it computes
// is what the plain path computes.
#include "reading/blocks/readers.hpp"

#include "reading/blocks/cpu_paths.hpp"

#ifdef HAVE_NEON_PATH
#if !defined(__ARM_NEON)
#error "this file is compiled for NEON: the build gives it -mfpu=neon on 32-bit ARM"
#endif
#include "reading/blocks/bits.hpp"
#include "reading/blocks/layout.hpp"
#include "reading/blocks/walk.hpp"

#include <arm_acle.h>
#include <arm_neon.h>
#include <bit>

namespace {

static_assert(std::endian::native == std::endian::little, "lane i of a vector is byte i of the text");
static_assert(Input::readable_before >= 15);

// A block of up to 32 numbers, converted six at a time (each six writes
// two values more, which the next six overwrite), writes no more than
// this many.
constexpr std::size_t most_converted = (most_per_block + 5) / 6 * 6 + 2;

// Loaded at [length], 16 bytes that take '0' from the last `length`
// bytes of a window (all of it from 16 on) and all from the bytes before
// them, which then count as 0. A window's length runs from 0 to at most
// 80 (the 64 bytes of the block and up to 16 digits before it).
// (Plain arrays: this file, compiled for NEON, makes no copy of a library
// template that another file could share.)
struct KeepLast {
    unsigned char bytes[16 + 80];
};
constexpr KeepLast keep_last = [] {
    KeepLast k{};
    for (std::size_t i = 0; i < sizeof k.bytes; ++i)
        k.bytes[i] = i < 16 ? 0xff : '0';
    return k;
}();

// The last step of two numbers' conversion, each number's eights joined,
// high ones times 10^8: entry [s] weighs the first number's by -1 where
// bit 0 of s is set and the second's where bit 1 is, and so signs them
// too, modulo 2^32.
struct SignedJoins {
    std::uint32_t rows[4][4];
};
constexpr SignedJoins signed_joins = [] {
    SignedJoins j{};
    for (std::uint32_t s = 0; s < 4; ++s)
        for (std::uint32_t number = 0; number < 2; ++number) {
            std::uint32_t sign = 0u - ((s >> number) & 1) * 2 + 1; // 1 or -1
            j.rows[s][2 * number] = 100000000u * sign;
            j.rows[s][2 * number + 1] = sign;
        }
    return j;
}();

// The steps that aarch64 takes in one instruction and 32-bit ARM in two,
// on the halves of a register.
inline uint8x16_t look_up(uint8x16_t table, uint8x16_t index) // index < 16
{
#if defined(__aarch64__)
    return vqtbl1q_u8(table, index);
#else
    uint8x8x2_t halves = {{vget_low_u8(table), vget_high_u8(table)}};
    return vcombine_u8(vtbl2_u8(halves, vget_low_u8(index)), vtbl2_u8(halves, vget_high_u8(index)));
#endif
}

// Neighbours added: a's pairs, then b's. (On 32-bit ARM, the lanes
// unzipped into even and odd ones, which are added.)
#if defined(__aarch64__)
inline uint8x16_t add_pairs(uint8x16_t a, uint8x16_t b) { return vpaddq_u8(a, b); }
inline uint16x8_t add_pairs(uint16x8_t a, uint16x8_t b) { return vpaddq_u16(a, b); }
inline uint32x4_t add_pairs(uint32x4_t a, uint32x4_t b) { return vpaddq_u32(a, b); }
#else
template <typename Unzipped>
inline auto sum_of(Unzipped lanes)
{
    return lanes.val[0] + lanes.val[1];
}
inline uint8x16_t add_pairs(uint8x16_t a, uint8x16_t b) { return sum_of(vuzpq_u8(a, b)); }
inline uint16x8_t add_pairs(uint16x8_t a, uint16x8_t b) { return sum_of(vuzpq_u16(a, b)); }
inline uint32x4_t add_pairs(uint32x4_t a, uint32x4_t b) { return sum_of(vuzpq_u32(a, b)); }
#endif

inline bool any_zero(uint8x16_t a, uint8x16_t b, uint8x16_t c, uint8x16_t d)
{
    uint8x16_t least = vminq_u8(vminq_u8(a, b), vminq_u8(c, d));
#if defined(__aarch64__)
    return vminvq_u8(least) == 0;
#else
    uint8x8_t m = vpmin_u8(vget_low_u8(least), vget_high_u8(least));
    m = vpmin_u8(m, m);
    m = vpmin_u8(m, m);
    m = vpmin_u8(m, m);
    return vget_lane_u8(m, 0) == 0;
#endif
}

// The top bits of the 64 bytes that vld4q_u8 spread over four registers,
// byte i in register i % 4, as the bits of one mask in the bytes' order:
// each shift-right-and-insert puts one register's top bits beside the
// next's, and the narrowing joins the four-bit groups of neighbours.
// (Four insertions and a narrowing: fewer steps than weighing each byte
// by its bit and adding neighbours three times over.)
inline std::uint64_t top_bits(uint8x16x4_t c)
{
    uint8x16_t b01 = vsriq_n_u8(c.val[1], c.val[0], 1);
    uint8x16_t b23 = vsriq_n_u8(c.val[3], c.val[2], 1);
    uint8x16_t b0123 = vsriq_n_u8(b23, b01, 2);
    b0123 = vsriq_n_u8(b0123, b0123, 4);
    uint8x8_t joined = vshrn_n_u16(vreinterpretq_u16_u8(b0123), 4);
    return vget_lane_u64(vreinterpret_u64_u8(joined), 0);
}

template <int bits>
inline uint8x16x4_t shifted_left(uint8x16x4_t c)
{
    return {{vshlq_n_u8(c.val[0], bits), vshlq_n_u8(c.val[1], bits), vshlq_n_u8(c.val[2], bits),
             vshlq_n_u8(c.val[3], bits)}};
}

// Each byte's classes as bits, looked up by its two halves: a class bit is
// set where both halves allow it. Bit 7 digit, bit 6 minus, bit 5 sign,
// bits 0 and 1 the two kinds of white space; bytes in no class get 0.
// (The same tables as the AVX2 path's.)
constexpr unsigned char by_low_bytes[16] = {
    // 0: '0' or ' ', 1-8: digits, 9: '9' or '\t', 10-13: '\n' '\v'/'+' '\f' '\r'/'-'
    0x82, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x81, 1, 0x21, 1, 0x61, 0, 0};
constexpr unsigned char by_high_bytes[16] = {
    // 0x0_: control white space, 0x2_: ' ' '+' '-', 0x3_: digits
    1, 0, 0x62, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

inline bool classify_neon(const char* p, ByteClasses& c, uint8x16_t by_low, uint8x16_t by_high)
{
    const uint8x16_t nibble = vdupq_n_u8(0x0f);
    uint8x16x4_t x = vld4q_u8(reinterpret_cast<const std::uint8_t*>(p));
    uint8x16x4_t classes;
    for (int i = 0; i < 4; ++i)
        classes.val[i] =
            vandq_u8(look_up(by_low, vandq_u8(x.val[i], nibble)), look_up(by_high, vshrq_n_u8(x.val[i], 4)));
    if (any_zero(classes.val[0], classes.val[1], classes.val[2], classes.val[3]))
        return false;
    c.digit = top_bits(classes);
    c.minus = top_bits(shifted_left<1>(classes));
    c.sign = top_bits(shifted_left<2>(classes));
    return true;
}

// The index of the lowest set bit, 64 for none: bits reversed and the
// leading zeros counted, which the instruction gives for 0 too.
inline int lowest_bit_or_64(std::uint64_t x)
{
#if defined(__aarch64__)
    return static_cast<int>(__clzll(__rbitll(x)));
#else
    // Each count 32 for 0, as the instruction gives it (told so, the
    // compiler does not branch).
    auto low = static_cast<std::uint32_t>(x), high = static_cast<std::uint32_t>(x >> 32);
    int low_count = low != 0 ? __builtin_ctz(low) : 32, high_count = high != 0 ? __builtin_ctz(high) : 32;
    return low_count == 32 ? 32 + high_count : low_count;
#endif
}

// How many bits are set. (On 32-bit ARM the compiler's own is a call of
// its library.)
inline int set_bits_neon(std::uint64_t x)
{
#if defined(__aarch64__)
    return set_bits(x);
#else
    uint64x1_t sum = vpaddl_u32(vpaddl_u16(vpaddl_u8(vcnt_u8(vcreate_u8(x)))));
    return static_cast<int>(vget_lane_u64(sum, 0));
#endif
}

// The digits of a number's 16-byte window as values 0 to 9, most
// significant first; the bytes before the number, down to the last digit
// of the one before (`before`), as 0. For the block's first number,
// `before` lies before the block. With `lasts` empty, a window at the
// block's end whose value is not kept.
inline uint8x16_t next_window(const char* p, std::uint64_t& lasts, int& before, std::uint64_t negative, unsigned& signs,
                              int number)
{
    int last = lowest_bit_or_64(lasts);
    lasts &= lasts - 1;
    int length = last - before;
    before = last;
    signs |= static_cast<unsigned>((negative >> (last & 63)) & 1) << number;
    uint8x16_t bytes = vld1q_u8(reinterpret_cast<const std::uint8_t*>(p + last - 15));
    return vqsubq_u8(bytes, vld1q_u8(keep_last.bytes + length));
}

// What each step of the conversion weighs its left part by, and 1 for
// the right: digits by 10, pairs by 100, fours by 10000 (and eights by
// 10^8: signed_joins).
struct Weights {
    uint8x16_t digits = vreinterpretq_u8_u16(vdupq_n_u16(0x010a));
    uint8x16_t pairs = vreinterpretq_u8_u16(vdupq_n_u16(0x0164));
    uint16x8_t fours = vreinterpretq_u16_u32(vdupq_n_u32(0x00012710));

    // Made once, before the walk over the blocks. Shown to the compiler
    // as values it cannot know, which it then keeps in registers: known
    // constants it would load again for every block.
    Weights() { __asm__("" : "+w"(digits), "+w"(pairs), "+w"(fours)); }
};

// Two numbers of up to 16 digits each: the eights of each, high then low.
// Digit pairs come to at most 99, fours to 9999, eights to 99999999.
inline uint32x4_t eights_of(uint8x16_t a, uint8x16_t b, const Weights& w)
{
    uint8x16_t pairs = add_pairs(vmulq_u8(a, w.digits), vmulq_u8(b, w.digits));
#if defined(__aarch64__)
    uint16x8_t fours = add_pairs(vmull_u8(vget_low_u8(pairs), vget_low_u8(w.pairs)), vmull_high_u8(pairs, w.pairs));
    return add_pairs(vmull_u16(vget_low_u16(fours), vget_low_u16(w.fours)), vmull_high_u16(fours, w.fours));
#else
    uint16x8_t fours = add_pairs(vmull_u8(vget_low_u8(pairs), vget_low_u8(w.pairs)),
                                 vmull_u8(vget_high_u8(pairs), vget_low_u8(w.pairs)));
    return add_pairs(vmull_u16(vget_low_u16(fours), vget_low_u16(w.fours)),
                     vmull_u16(vget_high_u16(fours), vget_low_u16(w.fours)));
#endif
}

// Converts the numbers that end in a block, six at a time, into `out`,
// modulo 2^32, and two values after each six; up to most_converted in
// all. The first number may have `extra` digits before the block.
inline void convert_block(const char* p, std::uint64_t lasts, int extra, std::uint64_t negative, std::int32_t* out,
                          const Weights& w)
{
    int before = -extra - 1; // the last digit of the number before
    for (;;) {
        unsigned signs01 = 0, signs23 = 0, signs45 = 0;
        uint8x16_t w0 = next_window(p, lasts, before, negative, signs01, 0);
        uint8x16_t w1 = next_window(p, lasts, before, negative, signs01, 1);
        uint32x4_t eights01 = eights_of(w0, w1, w);
        uint8x16_t w2 = next_window(p, lasts, before, negative, signs23, 0);
        uint8x16_t w3 = next_window(p, lasts, before, negative, signs23, 1);
        uint32x4_t eights23 = eights_of(w2, w3, w);
        uint8x16_t w4 = next_window(p, lasts, before, negative, signs45, 0);
        uint8x16_t w5 = next_window(p, lasts, before, negative, signs45, 1);
        uint32x4_t eights45 = eights_of(w4, w5, w);
        uint32x4_t values0123 = add_pairs(vmulq_u32(eights01, vld1q_u32(signed_joins.rows[signs01])),
                                          vmulq_u32(eights23, vld1q_u32(signed_joins.rows[signs23])));
        uint32x4_t values45 = vmulq_u32(eights45, vld1q_u32(signed_joins.rows[signs45]));
        values45 = add_pairs(values45, values45);
        vst1q_u32(reinterpret_cast<std::uint32_t*>(out), values0123);
        vst1q_u32(reinterpret_cast<std::uint32_t*>(out + 4), values45);
        if (lasts == 0)
            return;
        out += 6;
    }
}

struct Neon {
    static constexpr int longest_run = window_digits;
    static constexpr std::size_t most_written = most_converted;

    // Loaded once, before the walk: in the loop a load of them would be
    // made again for every block. (In the constructor: Clang's loads are
    // statement expressions, which a member's initializer may not hold.)
    uint8x16_t by_low, by_high;
    Weights weights;

    Neon() : by_low(vld1q_u8(by_low_bytes)), by_high(vld1q_u8(by_high_bytes)) {}

    bool classify(const char* p, ByteClasses& c) const { return classify_neon(p, c, by_low, by_high); }

    std::int32_t* convert(const char* p, const BlockNumbers& b, int carried, std::int32_t* out) const
    {
        convert_block(p, b.lasts, carried, b.negative, out, weights);
        return out + set_bits_neon(b.lasts);
    }
};

} // namespace

BLOCK_READER std::size_t read_blocks_neon(Input& in, std::int32_t* values, std::size_t wanted)
{
    return read_blocks_with<Neon>(in, values, wanted);
}
#endif
