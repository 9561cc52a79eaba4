#pragma once
#include "reading/blocks/cpu_paths.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__GNUC__) && defined(__BMI__)
#include <immintrin.h>
#elif defined(__GNUC__) && defined(__ARM_NEON) && !defined(__aarch64__)
#include <arm_neon.h>
#elif defined(HAVE_RVV_PATH) && defined(__riscv_vector)
#include "reading/blocks/rvv_intrinsics.hpp"
#endif

// The bit counts of the block paths' 64-bit masks, each by the fastest
// instructions that the file's compiler may use. (rv64gc has no bit
// count; V's mask instructions count a mask register's bits, and the
// bits of a word are loaded into one from memory.) Not the library's
// templates, whose out-of-line copies (in a build without optimisation)
// would be ones that every file shares; nor GCC's 64-bit builtins on a
// 32-bit CPU, which are calls of its runtime library.

#if defined(HAVE_RVV_PATH) && defined(__riscv_vector)
// The mask's bits as the 64 elements' mask bits of a register of bytes
// (LMUL 4: 64 bytes at V's least vector length).
BLOCK_INLINE vbool2_t mask_register(std::uint64_t mask)
{
    return RVV(vlm_v_b2)(reinterpret_cast<const std::uint8_t*>(&mask), 64);
}
#endif

BLOCK_INLINE std::ptrdiff_t lowest_bit_or_64(std::uint64_t mask);

// The index of the lowest set bit of a mask that is not 0, of the type
// of an index into the block.
BLOCK_INLINE std::ptrdiff_t lowest_bit(std::uint64_t mask)
{
#if defined(HAVE_RVV_PATH) && defined(__riscv_vector)
    return RVV(vfirst_m_b2)(mask_register(mask), 64);
#elif defined(__GNUC__) && defined(__BMI__) && defined(__x86_64__)
    return lowest_bit_or_64(mask); // TZCNT itself, with no clearing of its result first
#elif defined(__GNUC__)
    if constexpr (sizeof(void*) < 8) {
        auto low = static_cast<std::uint32_t>(mask);
        return low != 0 ? __builtin_ctz(low) : 32 + __builtin_ctz(static_cast<std::uint32_t>(mask >> 32));
    }
    return __builtin_ctzll(mask);
#else
    return std::countr_zero(mask);
#endif
}

// The index of the lowest set bit, 64 for none: where the CPU's count
// gives 64 (or each half's 32) for 0 itself, without a branch.
BLOCK_INLINE std::ptrdiff_t lowest_bit_or_64(std::uint64_t mask)
{
#if defined(__GNUC__) && defined(__BMI__) && defined(__x86_64__)
    // The instruction itself: for the compiler's, GCC first clears the
    // result's register, against a wait that some Intel CPUs make on its
    // old value, which costs nothing here, where that value is long made.
    std::uint64_t count;
    __asm__("tzcnt %1, %0" : "=r"(count) : "r"(mask) : "cc");
    return static_cast<std::ptrdiff_t>(count);
#elif defined(__GNUC__) && defined(__BMI__)
    std::ptrdiff_t low = _tzcnt_u32(static_cast<std::uint32_t>(mask));
    return low == 32 ? 32 + _tzcnt_u32(static_cast<std::uint32_t>(mask >> 32)) : low;
#elif defined(__GNUC__) && defined(__aarch64__)
    // The instructions themselves: the compiler's count is undefined for 0,
    // and told that 0 gives 64, GCC branches on it.
    std::uint64_t count;
    __asm__("rbit %0, %1\n\tclz %0, %0" : "=r"(count) : "r"(mask));
    return static_cast<std::ptrdiff_t>(count);
#elif defined(__GNUC__) && defined(__arm__)
    auto low = static_cast<std::uint32_t>(mask), high = static_cast<std::uint32_t>(mask >> 32);
    int low_count = low != 0 ? __builtin_ctz(low) : 32, high_count = high != 0 ? __builtin_ctz(high) : 32;
    return low_count == 32 ? 32 + high_count : low_count;
#elif defined(HAVE_RVV_PATH) && defined(__riscv_vector)
    // vfirst.m gives -1 for none.
    long first = RVV(vfirst_m_b2)(mask_register(mask), 64);
    return static_cast<std::ptrdiff_t>(first + ((first >> 63) & 65));
#elif defined(__GNUC__) && defined(_ARCH_PWR7)
    // POWER7's popcntd, of the bits below the lowest set one: all 64 for 0.
    return __builtin_popcountll((mask - 1) & ~mask);
#else
    return mask != 0 ? lowest_bit(mask) : 64;
#endif
}

// A mask whose set bits are taken one at a time, the lowest first
// (take_lowest_or_64), in the form in which the CPU takes them fastest:
// on aarch64 with its bits reversed (RBIT once), so that CLZ alone finds
// each and a shift and a BIC clear it, where the lowest bit of the mask
// itself takes RBIT and CLZ each time, and a SUB and an AND to clear it;
// elsewhere the mask itself. Either form is 0 where the mask is, and has
// the mask's bit count.
BLOCK_INLINE std::uint64_t lowest_first(std::uint64_t mask)
{
#if defined(__GNUC__) && defined(__aarch64__)
    __asm__("rbit %0, %0" : "+r"(mask));
#endif
    return mask;
}

// The index of the lowest set bit of a mask that lowest_first() made, 64
// for none, and that bit cleared.
BLOCK_INLINE std::ptrdiff_t take_lowest_or_64(std::uint64_t& bits)
{
#if defined(__GNUC__) && defined(__aarch64__)
    // CLZ gives 64 for 0, for which LSR, which takes the low six bits of
    // its count, shifts by 0, and the BIC clears a bit that is not set.
    std::uint64_t count;
    __asm__("clz %0, %1" : "=r"(count) : "r"(bits));
    bits &= ~((std::uint64_t{1} << 63) >> (count & 63));
    return static_cast<std::ptrdiff_t>(count);
#else
    std::ptrdiff_t lowest = lowest_bit_or_64(bits);
    bits &= bits - 1;
    return lowest;
#endif
}

// x moved down by `by` (1 to 63) bits, in its low 64 - by bits; the
// others may hold any bits: where BMI2 rotates a register into another
// in one instruction (RORX), a rotation, with no copy first; else a
// shift.
BLOCK_INLINE std::uint64_t low_bits_moved_down(std::uint64_t x, int by)
{
#if defined(__BMI2__) && defined(__x86_64__)
    return std::rotr(x, by);
#else
    return x >> by;
#endif
}

// Whether any of the `count` (1 to 64) lowest bits of a mask that is
// not 0 is set: on a 64-bit CPU by one shift, with no count of bits; on
// a 32-bit one, where a 64-bit shift takes several instructions, by the
// index of the lowest set bit.
BLOCK_INLINE bool any_low_bit(std::uint64_t mask, std::ptrdiff_t count)
{
    if constexpr (sizeof(void*) >= 8)
        return mask << (64 - count) != 0;
    else
        return lowest_bit(mask) < count;
}

// How many of the top bits are set, from bit 63 down, in a mask that is
// not all ones.
BLOCK_INLINE int leading_ones(std::uint64_t mask)
{
#if defined(HAVE_RVV_PATH) && defined(__riscv_vector)
    // 63 less the greatest index of a clear bit.
    vuint8m1_t highest_clear =
        greatest_u8m4(RVV(vmnot_m_b2)(mask_register(mask), 64), RVV(vid_v_u8m4)(64), RVV(vmv_v_x_u8m1)(0, 1), 64);
    return 63 - RVV(vmv_x_s_u8m1_u8)(highest_clear);
#elif defined(__GNUC__)
    return __builtin_clzll(~mask);
#else
    return std::countl_one(mask);
#endif
}

// a + b in sum, and whether it carries out of the top bit.
BLOCK_INLINE bool add_carries_out(std::uint64_t a, std::uint64_t b, std::uint64_t& sum)
{
#if defined(__GNUC__)
    return __builtin_add_overflow(a, b, &sum);
#else
    sum = a + b;
    return sum < a;
#endif
}

// The carry out of a + b (in sum), joined with a bit that is never set
// where it is set: on x86-64 by an add with carry, which Clang makes of
// a sum; elsewhere by an OR, which a 32-bit CPU takes in one word (and
// which costs Clang's plain paths for 32-bit ARM and z less than a sum).
BLOCK_INLINE std::uint64_t carry_out_or(std::uint64_t a, std::uint64_t b, std::uint64_t& sum, std::uint64_t bit)
{
    bool carried = add_carries_out(a, b, sum);
#if defined(__x86_64__)
    return bit + carried;
#else
    return bit | carried;
#endif
}

// How many bits are set. (From the z196 on, s390x counts the bits of each
// byte in one instruction, which GCC then adds up in a few more.)
BLOCK_INLINE int set_bits(std::uint64_t mask)
{
#if defined(__GNUC__) &&                                                                                               \
    (defined(__POPCNT__) || defined(__aarch64__) || defined(_ARCH_PWR7) || (defined(__s390x__) && __ARCH__ >= 9))
    return __builtin_popcountll(mask); // popcnt, aarch64's cnt, POWER's popcntd (POWER7 and later), the z196's popcnt
#elif defined(HAVE_RVV_PATH) && defined(__riscv_vector)
    return static_cast<int>(RVV(vcpop_m_b2)(mask_register(mask), 64));
#elif defined(__GNUC__) && defined(__ARM_NEON)
    uint64x1_t sum = vpaddl_u32(vpaddl_u16(vpaddl_u8(vcnt_u8(vcreate_u8(mask)))));
    return static_cast<int>(vget_lane_u64(sum, 0));
#else
    // Counted in each 32-bit half, in pairs of bits, fours and bytes; the
    // two halves' bytes (at most 16 each) then added, and the four sums
    // gathered in the top byte by one multiplication.
    auto bytes_of = [](std::uint32_t x) {
        x -= (x >> 1) & 0x55555555;
        x = (x & 0x33333333) + ((x >> 2) & 0x33333333);
        return (x + (x >> 4)) & 0x0f0f0f0f;
    };
    std::uint32_t bytes = bytes_of(static_cast<std::uint32_t>(mask)) + bytes_of(static_cast<std::uint32_t>(mask >> 32));
    return static_cast<int>((bytes * 0x01010101) >> 24);
#endif
}
