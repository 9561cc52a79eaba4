// The RISC-V V path's kernel: each block's 64 bytes compared at once into
// mask registers, and each number's window widened to 32-bit digits,
// weighed by powers of ten and summed. Compiled for V 1.0 (rv64gcv) and
// run only where the kernel says that the CPU has it. Right at every
// vector length that V allows: each step sets its own number of
// elements, which the least length, 128 bits, holds.
#include "reading/blocks/readers.hpp"

#include "reading/blocks/cpu_paths.hpp"

#ifdef HAVE_RVV_PATH
#if !defined(__riscv_vector) || __riscv_v_min_vlen < 128
#error "this file is compiled for V: the build gives it -march=rv64gcv"
#endif
#include "reading/blocks/digit_run.hpp"
#include "reading/blocks/rvv_intrinsics.hpp"
#include "reading/blocks/walk.hpp"
#include "reading/blocks/windows.hpp"

#include <bit>

namespace {

static_assert(std::endian::native == std::endian::little, "mask bit i, stored, is bit i of a 64-bit word");

// The 64 bytes of a block at once: four registers of bytes (LMUL 4) at
// 128 bits, and one mask register of 64 bits.
constexpr std::size_t block_bytes = 64;

// A window's 16 digits at once: bytes in one register, their 32-bit
// widths in four (LMUL 4).
constexpr std::size_t window_bytes = window_digits;

// What each byte of a window weighs, modulo 2^32, as the values are: the
// last digit 1, the one before 10, up to 10^15 for the first.
struct PowersOfTen {
    std::uint32_t weights[window_digits];
};
constexpr PowersOfTen powers_of_ten = [] {
    PowersOfTen p{};
    std::uint32_t power = 1;
    for (int i = window_digits - 1; i >= 0; --i, power *= 10)
        p.weights[i] = power;
    return p;
}();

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

// A number's value, modulo 2^32, with its sign: its window's digits as
// values 0 to 9 (the bytes before the number 0), each times its power of
// ten (`weights`, powers_of_ten loaded), summed.
inline std::uint32_t value_of(Window w, vuint32m4_t weights, std::uint64_t negative)
{
    vuint8m1_t digits =
        RVV(vssubu_vv_u8m1)(RVV(vle8_v_u8m1)(reinterpret_cast<const std::uint8_t*>(w.bytes), window_bytes),
                            RVV(vle8_v_u8m1)(w.keep, window_bytes), window_bytes);
    vuint32m4_t weighed = RVV(vmul_vv_u32m4)(RVV(vzext_vf4_u32m4)(digits, window_bytes), weights, window_bytes);
    std::uint32_t magnitude = RVV(vmv_x_s_u32m1_u32)(sum_u32m4(weighed, RVV(vmv_v_x_u32m1)(0, 1), window_bytes));
    return static_cast<std::uint32_t>(with_sign(magnitude, (negative >> (w.last & 63)) & 1));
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

    // Two numbers' values: V's registers, which have no size, are no
    // member of a type, and each number is summed into a scalar anyway.
    struct Part {
        std::uint32_t first, second;
    };

    Part part(const Window (&w)[2], std::uint64_t negative) const
    {
        // Loaded once for the two: the compiler does not keep it across them.
        vuint32m4_t weights = RVV(vle32_v_u32m4)(powers_of_ten.weights, window_bytes);
        return {value_of(w[0], weights, negative), value_of(w[1], weights, negative)};
    }

    // Two windows to a part, three parts to a group: six values stored.
    static constexpr std::size_t windows_per_part = 2, parts_per_group = 3, group_writes = 6;

    void group(const Part (&n)[3], std::uint64_t, std::int32_t* out) const
    {
        for (int i = 0; i < 3; ++i) {
            out[2 * i] = static_cast<std::int32_t>(n[i].first);
            out[2 * i + 1] = static_cast<std::int32_t>(n[i].second);
        }
    }
};

} // namespace

constinit const BlockWalk rvv_blocks = walk_of<WindowPath<Rvv>>();
#endif
