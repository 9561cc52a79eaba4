#pragma once
#include "reading/blocks/byte_classes.hpp"
#include "reading/blocks/cpu_paths.hpp"

#include <cstddef>
#include <cstdint>

// The vector kernels' classification, written once over an instruction
// set's few steps on its registers of bytes: each byte's classes looked
// up by its low and its high half (class_nibbles), the two ANDed, the
// block refused where a byte's classes come to 0, and the digit, minus
// and sign bits gathered into masks. What the set (a kernel, which holds
// the tables in registers) gives:
//  - Register, and register_at(p), the register at p; or block_at(p, x),
//    the block's registers as its own top_bits reads them;
//  - classes_by_low(x) and classes_by_high(x): each byte's entry by its
//    half (by the high half 0 from 0x80; either may read other bits);
//  - least(a, b), the lesser bytes, and any_zero(x);
//  - top_bits<bits>(x), the bits `bits` below the top of the block's
//    bytes as a mask in their order (bit 7 digit, 6 minus, 5 sign); or
//    gather(x, c), all three masks at once, where the set has a better way.
template <typename Set>
BLOCK_INLINE bool classify_by_halves(const Set& set, const char* p, ByteClasses& c)
{
    using Register = typename Set::Register;
    constexpr std::size_t registers = 64 / sizeof(Register);
    Register classes[registers], least[registers / 2];
    if constexpr (requires { set.block_at(p, classes); })
        set.block_at(p, classes);
    else
        for (std::size_t i = 0; i < registers; ++i)
            classes[i] = set.register_at(p + i * sizeof(Register));
    for (auto& x : classes)
        x = set.classes_by_low(x) & set.classes_by_high(x);
    for (std::size_t i = 0; i < registers / 2; ++i) // the least of them, in a tree
        least[i] = set.least(classes[2 * i], classes[2 * i + 1]);
    for (std::size_t n = registers / 2; n > 1; n /= 2)
        for (std::size_t i = 0; i < n / 2; ++i)
            least[i] = set.least(least[2 * i], least[2 * i + 1]);
    if (set.any_zero(least[0]))
        return false;
    if constexpr (requires { set.gather(classes, c); })
        set.gather(classes, c);
    else {
        c.digit = set.template top_bits<0>(classes);
        c.minus = set.template top_bits<1>(classes);
        c.sign = set.template top_bits<2>(classes);
    }
    return true;
}
