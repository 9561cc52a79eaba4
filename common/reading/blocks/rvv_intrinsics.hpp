#pragma once
// RISC-V V's intrinsics by one spelling, for the files compiled for V.
// Clang 14 has them as their first published form named them (vle8_v_u8m1);
// from Clang 16 (the form of 0.11, __riscv_v_intrinsic) each name begins
// with __riscv_, and the reductions and moves into a vector take no
// vector of the values that they leave as they are.
#include "reading/blocks/cpu_paths.hpp"

#include <riscv_vector.h>

#include <cstddef>

#if defined(__riscv_v_intrinsic)
#define RVV(name) __riscv_##name
#else
#define RVV(name) name
#endif

// The sum of the first `vl` elements of v and element 0 of `start`, in
// element 0.
BLOCK_INLINE vuint32m1_t sum_u32m4(vuint32m4_t v, vuint32m1_t start, std::size_t vl)
{
#if defined(__riscv_v_intrinsic)
    return __riscv_vredsum_vs_u32m4_u32m1(v, start, vl);
#else
    // (The elements after the first left undefined: given as any vector's,
    // they would be copied there.)
    return vredsum_vs_u32m4_u32m1(vundefined_u32m1(), v, start, vl);
#endif
}

// The greatest of the first `vl` elements of v where `where` is set, and
// element 0 of `start`, in element 0.
BLOCK_INLINE vuint8m1_t greatest_u8m4(vbool2_t where, vuint8m4_t v, vuint8m1_t start, std::size_t vl)
{
#if defined(__riscv_v_intrinsic)
    return __riscv_vredmaxu_vs_u8m4_u8m1_m(where, v, start, vl);
#else
    return vredmaxu_vs_u8m4_u8m1_m(where, vundefined_u8m1(), v, start, vl);
#endif
}
