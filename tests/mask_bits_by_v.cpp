// The masks' bit counts as the files compiled for V count them, by V's
// mask instructions (bits.hpp): this file is compiled alone with the V
// path's flags, and only a CPU with V runs it (mask_bits_test.cpp asks).
#include "mask_bits_by_v.hpp"

#include "reading/blocks/bits.hpp"

#if !defined(HAVE_RVV_PATH) || !defined(__riscv_vector)
#error "this file is compiled for V, where the build holds the V path"
#endif

MaskCounts mask_counts_by_v(std::uint64_t mask)
{
    return {set_bits(mask), static_cast<int>(lowest_bit_or_64(mask)),
            mask != 0 ? static_cast<int>(lowest_bit(mask)) : -1, mask != ~std::uint64_t{0} ? leading_ones(mask) : -1};
}
