#include "reading/blocks/bits.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The block paths' bit counts, each written for some CPUs (a count by
// halves on 32-bit ones, by pairs and fours where there is no instruction
// for it), give what the standard library's give, on the masks where a
// 32-bit half is empty or full and on random ones.
TEST(MaskBits, CountAsTheStandardLibraryDoes)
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
    for (std::uint64_t mask : masks) {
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

} // namespace
