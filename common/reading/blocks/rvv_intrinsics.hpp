#pragma once
// RISC-V V's intrinsics by one spelling, for the files compiled for V.
// Clang 14 has them as their first published form named them (vle8_v_u8m1);
// from Clang 16 (the form of 0.11, __riscv_v_intrinsic) each name begins
// with __riscv_, and the reductions and compressions take no vector of
// the values that they leave as they are.
#include "reading/blocks/cpu_paths.hpp"

#include <riscv_vector.h>

#include <cstddef>
#include <cstdint>

#if defined(__riscv_v_intrinsic)
#define RVV(name) __riscv_##name
#else
#define RVV(name) name
#endif

// The elements of the first `vl` of v where `where` is set, in order from
// element 0; the elements after them left undefined.
BLOCK_INLINE vuint8m4_t compressed_u8m4(vuint8m4_t v, vbool2_t where, std::size_t vl)
{
#if defined(__riscv_v_intrinsic)
    return __riscv_vcompress_vm_u8m4(v, where, vl);
#else
    // (Given as any vector's, they would be copied there.)
    return vcompress_vm_u8m4(where, vundefined_u8m4(), v, vl);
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

// `start` and the first `vl` elements of v, each widened to 64 bits,
// added (`start` alone where vl is 0: the sum's element is left as it
// was, a tail element).
BLOCK_INLINE std::int64_t widened_sum_i32m2(vint32m2_t v, std::int64_t start, std::size_t vl)
{
#if defined(__riscv_v_intrinsic)
    vint64m1_t sum = __riscv_vmv_s_x_i64m1(start, 1);
    return __riscv_vmv_x_s_i64m1_i64(__riscv_vwredsum_vs_i32m2_i64m1_tu(sum, v, sum, vl));
#else
    vint64m1_t sum = vmv_s_x_i64m1(vundefined_i64m1(), start, 1);
    return vmv_x_s_i64m1_i64(vwredsum_vs_i32m2_i64m1(sum, v, sum, vl));
#endif
}
