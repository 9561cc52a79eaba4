// The NEON path's kernel: each block's byte classes looked up 16 bytes
// at a time (on aarch64 by the whole byte, on 32-bit ARM by its halves,
// by_halves.hpp), and two numbers converted in each register. On 32-bit
// ARM compiled for NEON and run only where the CPU has it.
#include "reading/blocks/readers.hpp"

#include "reading/blocks/cpu_paths.hpp"

#ifdef HAVE_NEON_PATH
#if !defined(__ARM_NEON)
#error "this file is compiled for NEON: the build gives it -mfpu=neon on 32-bit ARM"
#endif
#if !defined(__aarch64__)
#include "reading/blocks/by_halves.hpp"
#endif
#include "reading/blocks/walk.hpp"
#include "reading/blocks/windows.hpp"

#include <arm_neon.h>
#include <bit>

namespace {

static_assert(std::endian::native == std::endian::little, "lane i of a vector is byte i of the text");

#if !defined(__aarch64__)
// A lookup of each byte in a register, as 32-bit ARM takes it: on the
// halves of the register.
inline uint8x16_t look_up(uint8x16_t table, uint8x16_t index) // index < 16
{
    uint8x8x2_t halves = {{vget_low_u8(table), vget_high_u8(table)}};
    return vcombine_u8(vtbl2_u8(halves, vget_low_u8(index)), vtbl2_u8(halves, vget_high_u8(index)));
}
#endif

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

// What each step of the conversion weighs its left part by, and 1 for
// the right: digits by 10, pairs by 100, fours by 10000 (and eights by
// 10^8: signed_joins).
struct Weights {
    // (Made once, before the walk over the blocks, and kept in registers:
    // windows.hpp's unknown().)
    uint8x16_t digits = unknown(vreinterpretq_u8_u16(vdupq_n_u16(0x010a)));
    uint8x16_t pairs = unknown(vreinterpretq_u8_u16(vdupq_n_u16(0x0164)));
    uint16x8_t fours = unknown(vreinterpretq_u16_u32(vdupq_n_u32(0x00012710)));
#if defined(__aarch64__)
    // Their low halves, as the widening multiplications of the low halves
    // read them. (Of the halves of the registers above, GCC makes a copy
    // for every block.)
    uint8x8_t pairs_low = unknown(vreinterpret_u8_u16(vdup_n_u16(0x0164)));
    uint16x4_t fours_low = unknown(vreinterpret_u16_u32(vdup_n_u32(0x00012710)));
#endif
};

// Two numbers of up to 16 digits each: the eights of each, high then low.
// Digit pairs come to at most 99, fours to 9999, eights to 99999999.
inline uint32x4_t eights_of(uint8x16_t a, uint8x16_t b, const Weights& w)
{
    uint8x16_t pairs = add_pairs(vmulq_u8(a, w.digits), vmulq_u8(b, w.digits));
#if defined(__aarch64__)
    uint16x8_t fours = add_pairs(vmull_u8(vget_low_u8(pairs), w.pairs_low), vmull_high_u8(pairs, w.pairs));
    return add_pairs(vmull_u16(vget_low_u16(fours), w.fours_low), vmull_high_u16(fours, w.fours));
#else
    uint16x8_t fours = add_pairs(vmull_u8(vget_low_u8(pairs), vget_low_u8(w.pairs)),
                                 vmull_u8(vget_high_u8(pairs), vget_low_u8(w.pairs)));
    return add_pairs(vmull_u16(vget_low_u16(fours), vget_low_u16(w.fours)),
                     vmull_u16(vget_high_u16(fours), vget_low_u16(w.fours)));
#endif
}

#if defined(__aarch64__)
// On aarch64 each byte's classes are looked up whole, by the byte itself,
// in two tables of 64 entries (TBL looks up four registers at once, and
// gives 0 from 64 on): every byte that is a digit, white space or a sign
// lies below 64. An entry holds two classes, each in all four bits of one
// half; of the four registers that vld4q_u8 loads (byte i in register
// i % 4), the lookups are joined into one, bits 4 + i % 4 and i % 4 taken
// from register i % 4 (pick_bits), so that each half of each byte of the
// joined register holds one class of four neighbouring bytes of the
// block, in their order. Table 0: digits in the high half, minus signs in
// the low; table 1: signs in the high half, and in the low every byte in
// a class, whose mask a block of plain numbers has all ones.
constexpr unsigned char high_half = 0xf0, low_half = 0x0f;

struct WholeByteClasses {
    unsigned char digit_and_minus[64];
    unsigned char sign_and_classed[64];
};

constexpr WholeByteClasses whole_byte_classes = [] {
    WholeByteClasses t{};
    for (int b = 0; b < 64; ++b) {
        auto c = static_cast<char>(b);
        t.digit_and_minus[b] =
            static_cast<unsigned char>((is_digit(c) ? high_half : 0) | (c == syntax::minus ? low_half : 0));
        t.sign_and_classed[b] = static_cast<unsigned char>((is_sign(c) ? high_half : 0) |
                                                           (is_digit(c) || is_sign(c) || is_space(c) ? low_half : 0));
    }
    return t;
}();

static_assert(
    [] {
        for (int b = 64; b < 256; ++b) {
            auto c = static_cast<char>(b);
            if (is_digit(c) || is_sign(c) || is_space(c))
                return false;
        }
        return true;
    }(),
    "every byte in a class must lie below 64, where the tables end");

// The high lane of a register, moved into a general register by one
// UMOV. (GCC moves it first into the low lane of another.)
inline std::uint64_t high_lane(uint64x2_t x)
{
    std::uint64_t lane;
    __asm__("umov %0, %1.d[1]" : "=r"(lane) : "w"(x));
    return lane;
}

// The bits of `from` where `where` has them set put into `to`: BIT
// itself. (Clang makes a chain of vbslq_u8 three steps each.)
inline void insert_bits(uint8x16_t& to, uint8x16_t from, uint8x16_t where)
{
    __asm__("bit %0.16b, %1.16b, %2.16b" : "+w"(to) : "w"(from), "w"(where));
}
#endif

// Which row of signed_joins (windows.hpp) joins and signs two windows'
// numbers, as Neon::joins_at() reads it: on aarch64 where it lies, in bytes
// from the table's start (16 times their signs as negative_pair gives
// them), in four instructions, where the compilers take five or six and
// a shift more (LSR by a register takes its low six bits); on 32-bit ARM
// its index.
inline std::size_t joins_row(std::uint64_t negative, const Window& first, const Window& second)
{
#if defined(__aarch64__)
    static_assert(sizeof signed_joins[0] == 16);
    std::uint64_t at, second_bits;
    __asm__("lsr %[at], %[negative], %[first]\n\t"
            "lsr %[second_bits], %[negative], %[second]\n\t"
            "ubfiz %[at], %[at], #4, #1\n\t"
            "bfi %[at], %[second_bits], #5, #1"
            : [at] "=&r"(at), [second_bits] "=&r"(second_bits)
            : [negative] "r"(negative), [first] "r"(first.last), [second] "r"(second.last));
    return at;
#else
    return negative_pair(negative, first, second);
#endif
}

struct Neon {
#if defined(__aarch64__)
    // Loaded once, before the walk. (In the constructor: Clang's loads
    // are statement expressions, which a member's initializer may not
    // hold.)
    uint8x16x4_t digit_and_minus, sign_and_classed;
    // The bits of a joined byte that register i % 4 gives, for i % 4 from
    // 1 to 3; register 0 gives the rest.
    uint8x16_t pick_bits[3] = {unknown(vdupq_n_u8(0x22)), unknown(vdupq_n_u8(0x44)), unknown(vdupq_n_u8(0x88))};
#else
    uint8x16_t by_low, by_high;
#endif
    Weights weights;

#if defined(__aarch64__)
    // Where keep_last and signed_joins lie (windows.hpp), held in
    // registers: GCC would make each address again for every block.
    const unsigned char* keep_rows = unknown(keep_last.bytes);
    const unsigned char* join_rows = unknown(reinterpret_cast<const unsigned char*>(signed_joins));

    // A window's digits as values 0 to 9, most significant first, and the
    // bytes before the number as 0.
    uint8x16_t digits_of(const Window& w) const
    {
        return vqsubq_u8(vld1q_u8(reinterpret_cast<const std::uint8_t*>(w.bytes)),
                         vld1q_u8(keep_rows + (w.keep - keep_last.bytes)));
    }

    uint32x4_t joins_at(std::size_t row) const
    {
        return vld1q_u32(reinterpret_cast<const std::uint32_t*>(join_rows + row));
    }
#else
    static uint8x16_t digits_of(const Window& w)
    {
        return vqsubq_u8(vld1q_u8(reinterpret_cast<const std::uint8_t*>(w.bytes)), vld1q_u8(w.keep));
    }

    static uint32x4_t joins_at(std::size_t row) { return vld1q_u32(signed_joins[row]); }
#endif

    // The numbers of the values in each lane (add()): kept in registers
    // on aarch64, but loaded where they are used on 32-bit ARM, whose
    // registers are half as many. (On aarch64 values 4 and 5 are kept or
    // cleared in a whole register, by the same register of counts as
    // values 0 to 3: for a low half, Clang made the count again.)
#if defined(__aarch64__)
    int32x4_t numbers0123 = unknown(int32x4_t{0, 1, 2, 3});
    int32x4_t numbers45 = unknown(int32x4_t{4, 5, lane_past_values, lane_past_values});

    Neon()
        : digit_and_minus(vld1q_u8_x4(whole_byte_classes.digit_and_minus)),
          sign_and_classed(vld1q_u8_x4(whole_byte_classes.sign_and_classed))
    {
    }

    // The joined registers' even and odd bytes taken apart: each half of
    // a byte of a mask is the half of an even byte or of the odd byte
    // after it. The high halves give the digits and the signs, the low
    // ones the minus signs and the bytes in a class.
    bool classify(const char* p, ByteClasses& c) const
    {
        uint8x16x4_t bytes = vld4q_u8(reinterpret_cast<const std::uint8_t*>(p));
        auto joined = [&](const uint8x16x4_t& table) {
            uint8x16_t j = vqtbl4q_u8(table, bytes.val[0]);
            for (int i = 1; i < 4; ++i)
                insert_bits(j, vqtbl4q_u8(table, bytes.val[i]), pick_bits[i - 1]);
            return j;
        };
        uint8x16_t digit_minus = joined(digit_and_minus), sign_classed = joined(sign_and_classed);
        uint8x16_t even = vuzp1q_u8(digit_minus, sign_classed), odd = vuzp2q_u8(digit_minus, sign_classed);
        uint64x2_t highs = vreinterpretq_u64_u8(vsriq_n_u8(odd, even, 4));
        uint64x2_t lows = vreinterpretq_u64_u8(vsliq_n_u8(even, odd, 4));
        if (vgetq_lane_u64(lows, 1) != ~std::uint64_t{0})
            return false;
        c.digit = unknown(vgetq_lane_u64(highs, 0));
        c.sign = high_lane(highs);
        c.minus = unknown(vgetq_lane_u64(lows, 0));
        return true;
    }
#else
    int32x4_t numbers0123 = {0, 1, 2, 3};
    int32x2_t numbers45 = {4, 5};

    Neon() : by_low(vld1q_u8(class_nibbles.by_low)), by_high(vld1q_u8(class_nibbles.by_high)) {}

    // The steps of classify_by_halves (by_halves.hpp), 16 bytes at a
    // time: the block loaded by vld4q_u8, byte i in register i % 4.
    using Register = uint8x16_t;
    static void block_at(const char* p, uint8x16_t (&x)[4])
    {
        uint8x16x4_t loaded = vld4q_u8(reinterpret_cast<const std::uint8_t*>(p));
        for (int i = 0; i < 4; ++i)
            x[i] = loaded.val[i];
    }
    uint8x16_t classes_by_low(uint8x16_t x) const { return look_up(by_low, vandq_u8(x, vdupq_n_u8(0x0f))); }
    uint8x16_t classes_by_high(uint8x16_t x) const { return look_up(by_high, vshrq_n_u8(x, 4)); }
    static uint8x16_t least(uint8x16_t a, uint8x16_t b) { return vminq_u8(a, b); }
    static bool any_zero(uint8x16_t x)
    {
        uint8x8_t m = vpmin_u8(vget_low_u8(x), vget_high_u8(x));
        m = vpmin_u8(m, m);
        m = vpmin_u8(m, m);
        m = vpmin_u8(m, m);
        // (Rare, at the walk's end: said so, GCC lays out its loop with fewer steps.)
        if (vget_lane_u8(m, 0) == 0) [[unlikely]]
            return true;
        return false;
    }
    // The bits `bits` below the top of the block as block_at spreads it,
    // moved to the top, as the bits of one mask in the bytes' order: each
    // shift-right-and-insert puts one register's top bits beside the
    // next's, and the narrowing joins the four-bit groups of neighbours.
    // (Four insertions and a narrowing: fewer steps than weighing each
    // byte by its bit and adding neighbours three times over.)
    template <int bits>
    static std::uint64_t top_bits(const uint8x16_t (&c)[4])
    {
        uint8x16_t x[4];
        for (int i = 0; i < 4; ++i)
            x[i] = bits == 0 ? c[i] : vshlq_n_u8(c[i], bits);
        uint8x16_t b01 = vsriq_n_u8(x[1], x[0], 1);
        uint8x16_t b23 = vsriq_n_u8(x[3], x[2], 1);
        uint8x16_t b0123 = vsriq_n_u8(b23, b01, 2);
        b0123 = vsriq_n_u8(b0123, b0123, 4);
        uint8x8_t joined = vshrn_n_u16(vreinterpretq_u16_u8(b0123), 4);
        return vget_lane_u64(vreinterpret_u64_u8(joined), 0);
    }

    bool classify(const char* p, ByteClasses& c) const { return classify_by_halves(*this, p, c); }
#endif

    // Two numbers' eights, high then low, and where the row of
    // signed_joins that joins and signs them lies (joins_row).
    struct Part {
        uint32x4_t eights;
        std::size_t joins;
    };

    Part part(const Window (&w)[2], std::uint64_t negative) const
    {
        return {eights_of(digits_of(w[0]), digits_of(w[1]), weights), joins_row(negative, w[0], w[1])};
    }

    // Two windows to a part, three to a group: six values stored, and two that the next group overwrites.
    static constexpr std::size_t windows_per_part = 2, parts_per_group = 3, group_writes = 8;

    // The six values in order, and values 4 and 5 again.
    struct Values {
        uint32x4_t values0123, values45;
    };

    Values values_of(const Part (&n)[3]) const
    {
        uint32x4_t values45 = vmulq_u32(n[2].eights, joins_at(n[2].joins));
        return {add_pairs(vmulq_u32(n[0].eights, joins_at(n[0].joins)), vmulq_u32(n[1].eights, joins_at(n[1].joins))),
                add_pairs(values45, values45)};
    }

    void group(const Part (&n)[3], std::uint64_t, std::int32_t* out) const
    {
        auto [values0123, values45] = values_of(n);
        vst1q_u32(reinterpret_cast<std::uint32_t*>(out), values0123);
        vst1q_u32(reinterpret_cast<std::uint32_t*>(out + 4), values45);
    }

    // Added in pairs of neighbours into two 64-bit lanes.
    using Sum = int64x2_t;

    void add(const Part (&n)[3], std::uint64_t, std::size_t real, Sum& sum) const
    {
        auto [values0123, values45] = values_of(n);
        int32x4_t reals = vdupq_n_s32(static_cast<std::int32_t>(real));
        sum = vpadalq_s32(sum, vreinterpretq_s32_u32(vandq_u32(values0123, vcgtq_s32(reals, numbers0123))));
#if defined(__aarch64__)
        sum = vaddw_s32(sum, vget_low_s32(vreinterpretq_s32_u32(vandq_u32(values45, vcgtq_s32(reals, numbers45)))));
#else
        sum = vaddw_s32(
            sum, vreinterpret_s32_u32(vand_u32(vget_low_u32(values45), vcgt_s32(vget_low_s32(reals), numbers45))));
#endif
    }
};

} // namespace

constinit const BlockWalk neon_blocks = walk_of<WindowPath<Neon>>();
constinit const BlockSums neon_block_sums = walk_into_total<WindowPath<Neon>>;
#endif
