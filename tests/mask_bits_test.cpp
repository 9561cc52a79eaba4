#include "reading/blocks/bits.hpp"

#if defined(MASK_BITS_BY_V)
#include "mask_bits_by_v.hpp"
#include "reading/blocks/readers.hpp"

#include <cstring>
#endif

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The masks where a 32-bit half is empty or full, and random ones.
std::vector<std::uint64_t> test_masks()
{
    std::vector<std::uint64_t> masks = {0,
                                        1,
                                        0x80000000,
                                        0x100000000,
                                        0x8000000000000000,
                                        0xffffffff,
                                        0xffffffff00000000,
                                        0x7fffffffffffffff,
                                        0xfffffffffffffffe,
                                        0x5555555555555555,
                                        0xaaaaaaaaaaaaaaaa,
                                        0x0123456789abcdef};
    std::mt19937_64 random(64);
    for (int i = 0; i < 2000; ++i)
        masks.push_back(random() & random() & random()); // sparse, as a block's numbers are
    for (int i = 0; i < 2000; ++i)
        masks.push_back(random() >> (i % 64));
    return masks;
}

// The block paths' bit counts, each written for some CPUs (a count by
// halves on 32-bit ones, by pairs and fours where there is no instruction
// for it), give what the standard library's give.
TEST(MaskBits, CountAsTheStandardLibraryDoes)
{
    for (std::uint64_t mask : test_masks()) {
        EXPECT_EQ(set_bits(mask), std::popcount(mask)) << std::hex << mask;
        EXPECT_EQ(lowest_bit_or_64(mask), std::countr_zero(mask)) << std::hex << mask;
        if (mask != 0) {
            EXPECT_EQ(lowest_bit(mask), std::countr_zero(mask)) << std::hex << mask;
        }
        if (mask != ~std::uint64_t{0}) {
            EXPECT_EQ(leading_ones(mask), std::countl_one(mask)) << std::hex << mask;
        }
    }
}

// The steps of the layout's tests, each written one way for some CPUs
// and another for the rest: the bits that they promise are those that a
// plain shift and mask give.
TEST(MaskBits, MoveAndTestAsPlainShiftsDo)
{
    for (std::uint64_t mask : test_masks()) {
        for (int by = 1; by < 64; ++by) {
            std::uint64_t low = ~std::uint64_t{0} >> by;
            ASSERT_EQ(low_bits_moved_down(mask, by) & low, mask >> by) << std::hex << mask << " by " << std::dec << by;
        }
        if (mask != 0) {
            for (std::ptrdiff_t count = 1; count <= 64; ++count) {
                std::uint64_t low = ~std::uint64_t{0} >> (64 - count);
                ASSERT_EQ(any_low_bit(mask, count), (mask & low) != 0) << std::hex << mask << " count " << count;
            }
        }
        // The carry out of a sum joined with a bit that is never set where
        // the carry is: bit 63 of a mask that has no carry out when added
        // to itself, for one.
        std::uint64_t sum;
        std::uint64_t joined = carry_out_or(mask, mask, sum, 0);
        EXPECT_EQ(sum, mask + mask) << std::hex << mask;
        EXPECT_EQ(joined, mask >> 63) << std::hex << mask;
        if (mask >> 63 == 0) {
            EXPECT_EQ(carry_out_or(mask, mask, sum, 1), 1u) << std::hex << mask;
        }
    }
}

// Taken one at a time from the form that lowest_first() makes (on
// aarch64 the mask reversed), the set bits come lowest first, then 64
// with nothing left; the form has the mask's bit count.
TEST(MaskBits, AreTakenLowestFirst)
{
    for (std::uint64_t mask : test_masks()) {
        std::uint64_t bits = lowest_first(mask);
        EXPECT_EQ(set_bits(bits), std::popcount(mask)) << std::hex << mask;
        for (std::uint64_t left = mask; left != 0; left &= left - 1) {
            ASSERT_NE(bits, 0u) << std::hex << mask;
            ASSERT_EQ(take_lowest_or_64(bits), std::countr_zero(left)) << std::hex << mask;
        }
        EXPECT_EQ(bits, 0u) << std::hex << mask;
        EXPECT_EQ(take_lowest_or_64(bits), 64) << std::hex << mask;
        EXPECT_EQ(bits, 0u) << std::hex << mask;
    }
}

#if defined(MASK_BITS_BY_V)
// As the files compiled for V count them, with V's mask instructions;
// where there are none, 64 for the lowest bit is what keeps a window
// after the block's last number inside the block's reach.
TEST(MaskBits, CountByVAsTheStandardLibraryDoes)
{
    bool v_here = false;
    for (const BlockPath& path : block_paths())
        v_here = v_here || (std::strcmp(path.name, "rvv") == 0 && path.runs_here());
    if (!v_here)
        GTEST_SKIP() << "this CPU lacks V";
    for (std::uint64_t mask : test_masks()) {
        MaskCounts by_v = mask_counts_by_v(mask);
        EXPECT_EQ(by_v.set, std::popcount(mask)) << std::hex << mask;
        EXPECT_EQ(by_v.lowest_or_64, std::countr_zero(mask)) << std::hex << mask;
        EXPECT_EQ(by_v.lowest, mask != 0 ? std::countr_zero(mask) : -1) << std::hex << mask;
        EXPECT_EQ(by_v.leading_ones, mask != ~std::uint64_t{0} ? std::countl_one(mask) : -1) << std::hex << mask;
    }
}
#endif

} // namespace
