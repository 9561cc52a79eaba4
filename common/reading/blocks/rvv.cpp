// The RISC-V V path's kernel: each block's 64 bytes compared at once into
// mask registers, and six numbers' windows side by side in one register
// group, their digits joined in pairs, fours, eights and values by steps
// on all the elements at once. Compiled for V 1.0 (rv64gcv) and run only
// where the kernel says that the CPU has it. Right at every vector length
// V allows: each step sets its number of elements, which 128 bits hold.
#include "reading/blocks/readers.hpp"

#include "reading/blocks/cpu_paths.hpp"

#ifdef HAVE_RVV_PATH
#if !defined(__riscv_vector) || __riscv_v_min_vlen < 128
#error "this file is compiled for V: the build gives it -march=rv64gcv"
#endif
#include "reading/blocks/rvv_intrinsics.hpp"
#include "reading/blocks/walk.hpp"
#include "reading/blocks/windows.hpp"

#include <algorithm>
#include <bit>

namespace {

static_assert(std::endian::native == std::endian::little, "mask bit i, stored, is bit i of a 64-bit word");

// The 64 bytes of a block at once: four registers of bytes (LMUL 4) at
// 128 bits, and one mask register of 64 bits.
constexpr std::size_t block_bytes = 64;

// The bits of a mask of the block's bytes, bit i for byte i.
inline void store_mask(std::uint64_t& bits, vbool2_t mask)
{
    RVV(vsm_v_b2)(reinterpret_cast<std::uint8_t*>(&bits), mask, block_bytes);
}

// The bytes from `from` to `from + count - 1`, compared unsigned.
inline vbool2_t in_range(vuint8m4_t bytes, char from, int count)
{
    return RVV(vmsleu_vx_u8m4_b2)(RVV(vsub_vx_u8m4)(bytes, static_cast<std::uint8_t>(from), block_bytes),
                                  static_cast<std::uint8_t>(count - 1), block_bytes);
}

inline vbool2_t equal(vuint8m4_t bytes, char c)
{
    return RVV(vmseq_vx_u8m4_b2)(bytes, static_cast<std::uint8_t>(c), block_bytes);
}

struct Rvv {
    bool classify(const char* p, ByteClasses& c) const
    {
        using namespace syntax;
        vuint8m4_t x = RVV(vle8_v_u8m4)(reinterpret_cast<const std::uint8_t*>(p), block_bytes);
        vbool2_t digit = in_range(x, first_digit, digits);
        vbool2_t minus_sign = equal(x, minus);
        vbool2_t sign = RVV(vmor_mm_b2)(equal(x, plus), minus_sign, block_bytes);
        vbool2_t space =
            RVV(vmor_mm_b2)(equal(x, blank), in_range(x, first_control_space, control_spaces), block_bytes);
        vbool2_t unclassed = RVV(vmnor_mm_b2)(RVV(vmor_mm_b2)(digit, sign, block_bytes), space, block_bytes);
        if (RVV(vfirst_m_b2)(unclassed, block_bytes) >= 0)
            return false;
        store_mask(c.digit, digit);
        store_mask(c.minus, minus_sign);
        store_mask(c.sign, sign);
        return true;
    }

    // Byte k 1 where the block's k-th number is negative; from `next` on,
    // the next group's.
    struct Signs {
        std::uint8_t negative[block_bytes];
        std::size_t next;
    };

    Signs signs(const BlockNumbers& b) const
    {
        Signs s;
        vuint8m4_t is_negative =
            RVV(vadc_vxm_u8m4)(RVV(vmv_v_x_u8m4)(0, block_bytes), 0, mask_register(b.negative), block_bytes);
        RVV(vse8_v_u8m4)(s.negative, compressed_u8m4(is_negative, mask_register(b.lasts), block_bytes), block_bytes);
        s.next = 0;
        return s;
    }

    // Each part a window, and six of them side by side a group, which is
    // converted whole: 96 bytes, in eight registers (LMUL 8) at 128 bits.
    using Part = Window;
    static constexpr std::size_t windows_per_part = 1, parts_per_group = 6, group_writes = parts_per_group;

    Part part(const Window (&w)[1], const Signs&) const { return w[0]; }

    // Each step joins each even element, the earlier digits, and the odd
    // one after it, read as one element of twice the width, d + 256 e for
    // two digits: times 2561 that is 256 (10 d + e) + d modulo 2^16, their
    // pair in its high half. So on: fours by 100 * 2^16 + 1, eights by
    // 10000 * 2^32 + 1, values by 10^8 * 2^32 + 1 (high half modulo 2^32).
    // Pairs come to at most 99, fours to 9999, eights to 99999999.
    // The group's six values; s moved on.
    vuint32m2_t values_of(const Part (&n)[parts_per_group], Signs& s) const
    {
        constexpr std::size_t numbers = parts_per_group;
        // The windows' digits as values 0 to 9, and the bytes before each
        // number as 0.
        std::uint8_t side_by_side[numbers * window_digits];
        for (std::size_t i = 0; i < numbers; ++i) {
            auto bytes = reinterpret_cast<const std::uint8_t*>(n[i].bytes);
            vuint8m1_t digits = RVV(vssubu_vv_u8m1)(RVV(vle8_v_u8m1)(bytes, window_digits),
                                                    RVV(vle8_v_u8m1)(n[i].keep, window_digits), window_digits);
            RVV(vse8_v_u8m1)(side_by_side + i * window_digits, digits, window_digits);
        }
        vuint8m8_t digits = RVV(vle8_v_u8m8)(side_by_side, sizeof side_by_side);
        vuint16m8_t pairs = RVV(vsrl_vx_u16m8)(
            RVV(vmul_vx_u16m8)(RVV(vreinterpret_v_u8m8_u16m8)(digits), 2561, numbers * 8), 8, numbers * 8);
        vuint32m8_t fours = RVV(vsrl_vx_u32m8)(
            RVV(vmul_vx_u32m8)(RVV(vreinterpret_v_u16m8_u32m8)(pairs), 100 * 65536 + 1, numbers * 4), 16, numbers * 4);
        vuint32m4_t eights = RVV(vnsrl_wx_u32m4)(
            RVV(vmul_vx_u64m8)(RVV(vreinterpret_v_u32m8_u64m8)(fours), 10000ull << 32 | 1, numbers * 2), 32,
            numbers * 2);
        vuint64m4_t joined =
            RVV(vmul_vx_u64m4)(RVV(vreinterpret_v_u32m4_u64m4)(eights), 100000000ull << 32 | 1, numbers);
        // Signed: less twice the value (the high half shifted by 31) where
        // the number is negative.
        vuint32m2_t negative = RVV(vzext_vf4_u32m2)(RVV(vle8_v_u8mf2)(s.negative + s.next, numbers), numbers);
        vuint32m2_t values = RVV(vnmsac_vv_u32m2)(RVV(vnsrl_wx_u32m2)(joined, 32, numbers), negative,
                                                  RVV(vnsrl_wx_u32m2)(joined, 31, numbers), numbers);
        s.next += numbers;
        return values;
    }

    void group(const Part (&n)[parts_per_group], Signs& s, std::int32_t* out) const
    {
        RVV(vse32_v_u32m2)(reinterpret_cast<std::uint32_t*>(out), values_of(n, s), parts_per_group);
    }

    // A number: the first `real` values widened and added to it.
    using Sum = std::int64_t;

    void add(const Part (&n)[parts_per_group], Signs& s, std::size_t real, Sum& sum) const
    {
        sum = widened_sum_i32m2(RVV(vreinterpret_v_u32m2_i32m2)(values_of(n, s)), sum, std::min(real, parts_per_group));
    }
};

} // namespace

constinit const BlockWalk rvv_blocks = walk_of<WindowPath<Rvv>>();
constinit const BlockSums rvv_block_sums = walk_into_total<WindowPath<Rvv>>;
#endif
