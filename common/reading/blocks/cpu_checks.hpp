#pragma once
#include <cstdint>

// Whether a path may run, decided from what the CPU and the system report
// alone, so that a table can try every report on any machine. What reads
// the reports is the thin layer in readers.cpp.

// What x86's cpuid and xgetbv report; 0 where a leaf is not there.
struct X86Report {
    std::uint32_t leaf1_ecx;     // cpuid 1
    std::uint32_t leaf1_edx;     // cpuid 1
    std::uint32_t leaf7_ebx;     // cpuid 7, subleaf 0
    std::uint32_t extended1_ecx; // cpuid 0x80000001
    std::uint64_t xcr0;          // xgetbv 0: the state the system saves; read only where leaf 1 says OSXSAVE
};

// The bits of the Intel and AMD manuals.
namespace x86_bits {
inline constexpr std::uint32_t sse2 = 1u << 26;       // leaf 1, edx
inline constexpr std::uint32_t osxsave = 1u << 27;    // leaf 1, ecx: xgetbv may be used
inline constexpr std::uint32_t avx = 1u << 28;        // leaf 1, ecx
inline constexpr std::uint32_t bmi1 = 1u << 3;        // leaf 7, ebx
inline constexpr std::uint32_t avx2 = 1u << 5;        // leaf 7, ebx
inline constexpr std::uint32_t bmi2 = 1u << 8;        // leaf 7, ebx
inline constexpr std::uint32_t lzcnt = 1u << 5;       // leaf 0x80000001, ecx (ABM)
inline constexpr std::uint64_t sse_and_avx_state = 6; // xcr0: the 128- and 256-bit registers
} // namespace x86_bits

constexpr bool sse2_usable(const X86Report& r) { return (r.leaf1_edx & x86_bits::sse2) != 0; }

// The AVX2 path also uses BMI1, BMI2 and LZCNT; and the CPU having AVX2
// is not enough: the system must save the 256-bit registers (some
// hypervisors, and a kernel booted with clearcpuid=avx, do not).
constexpr bool avx2_usable(const X86Report& r)
{
    using namespace x86_bits;
    return (r.leaf1_ecx & osxsave) != 0 && (r.leaf1_ecx & avx) != 0 &&
           (r.xcr0 & sse_and_avx_state) == sse_and_avx_state && (r.leaf7_ebx & avx2) != 0 &&
           (r.leaf7_ebx & bmi1) != 0 && (r.leaf7_ebx & bmi2) != 0 && (r.extended1_ecx & lzcnt) != 0;
}

// 32-bit ARM: the kernel's hardware capabilities (AT_HWCAP). Every
// aarch64 CPU has NEON (Advanced SIMD): it is part of the architecture.
inline constexpr unsigned long arm_hwcap_neon = 1ul << 12; // HWCAP_NEON

constexpr bool neon_usable(unsigned long arm_hwcap) { return (arm_hwcap & arm_hwcap_neon) != 0; }

// 64-bit little-endian POWER: no check. The VSX path is compiled for
// POWER8 (-mcpu=power8: VSX, the vector instructions of ISA 2.07 such as
// vgbbd, vpermxor and vmuluwm, and popcntd and bpermd), which is the
// least CPU that such a system runs on, and so is taken wherever it is
// built (cpu_paths.hpp).
