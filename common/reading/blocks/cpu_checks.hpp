#pragma once
#include <cstdint>

// Whether a path may run, decided from what the CPU and the system report
// alone, so that a table can try every report on any machine. What reads
// the reports is the thin layer in readers.cpp.
//
// A path's file is compiled whole with its instruction set's flags
// (blocks/CMakeLists.txt), and those let the compiler use every
// instruction set that they imply, not only the one they name: its check
// reads each of them. The tests compare each check with the macros by
// which the compiler says what the file's flags let it use.

// What x86's cpuid and xgetbv report; 0 where a leaf is not there.
struct X86Report {
    std::uint32_t leaf1_ecx = 0;     // cpuid 1
    std::uint32_t leaf1_edx = 0;     // cpuid 1
    std::uint32_t leaf7_ebx = 0;     // cpuid 7, subleaf 0
    std::uint32_t extended1_ecx = 0; // cpuid 0x80000001
    std::uint64_t xcr0 = 0;          // xgetbv 0: the state the system saves; read only where leaf 1 says OSXSAVE
};

// The bits of the Intel and AMD manuals.
namespace x86_bits {
inline constexpr std::uint32_t mmx = 1u << 23;        // leaf 1, edx
inline constexpr std::uint32_t sse = 1u << 25;        // leaf 1, edx
inline constexpr std::uint32_t sse2 = 1u << 26;       // leaf 1, edx
inline constexpr std::uint32_t sse3 = 1u << 0;        // leaf 1, ecx
inline constexpr std::uint32_t ssse3 = 1u << 9;       // leaf 1, ecx
inline constexpr std::uint32_t sse4_1 = 1u << 19;     // leaf 1, ecx
inline constexpr std::uint32_t sse4_2 = 1u << 20;     // leaf 1, ecx (and CRC32)
inline constexpr std::uint32_t popcnt = 1u << 23;     // leaf 1, ecx
inline constexpr std::uint32_t xsave = 1u << 26;      // leaf 1, ecx
inline constexpr std::uint32_t osxsave = 1u << 27;    // leaf 1, ecx: xgetbv may be used
inline constexpr std::uint32_t avx = 1u << 28;        // leaf 1, ecx
inline constexpr std::uint32_t bmi1 = 1u << 3;        // leaf 7, ebx
inline constexpr std::uint32_t avx2 = 1u << 5;        // leaf 7, ebx
inline constexpr std::uint32_t bmi2 = 1u << 8;        // leaf 7, ebx
inline constexpr std::uint32_t lzcnt = 1u << 5;       // leaf 0x80000001, ecx (ABM)
inline constexpr std::uint64_t sse_and_avx_state = 6; // xcr0: the 128- and 256-bit registers
} // namespace x86_bits

// Whether a report has every bit of `needs`: the least report that a
// check takes.
constexpr bool has_all(const X86Report& r, const X86Report& needs)
{
    return (r.leaf1_ecx & needs.leaf1_ecx) == needs.leaf1_ecx && (r.leaf1_edx & needs.leaf1_edx) == needs.leaf1_edx &&
           (r.leaf7_ebx & needs.leaf7_ebx) == needs.leaf7_ebx &&
           (r.extended1_ecx & needs.extended1_ecx) == needs.extended1_ecx && (r.xcr0 & needs.xcr0) == needs.xcr0;
}

// -msse2 lets the compiler use MMX and SSE as well, which a 32-bit x86
// build does not assume.
inline constexpr X86Report sse2_path_needs = {.leaf1_edx = x86_bits::mmx | x86_bits::sse | x86_bits::sse2};

// -mavx2 -mbmi -mbmi2 -mlzcnt -mpopcnt: AVX2 lets the compiler use all
// that it implies, SSE3 to SSE4.2, AVX and XSAVE, and on 32-bit x86 MMX,
// SSE and SSE2 too (and GCC's POPCNT: Clang's does not imply it, which
// the path's bit counts use, bits.hpp's set_bits); the path itself uses
// BMI1, BMI2 and LZCNT. And the CPU having AVX is not enough: the system must save the
// 256-bit registers (some hypervisors, and a kernel booted with
// clearcpuid=avx, do not).
//
// What a CPU that passes a check runs slowly, a path does not use, though
// its flags let it: the AVX2 path uses no PEXT or PDEP (BMI2), which AMD's
// CPUs before Zen 3 (Zen, Zen+ and Zen 2) run as microcode whose time
// grows with the set bits of the mask, tens to hundreds of cycles; it
// reads each number's sign by BT at the number's last digit, as the other
// paths do, which every x86 CPU runs in a cycle, and no BT on memory,
// which is microcode too. (The compilers make neither from plain code.)
// qemu's counts of instructions cannot show such costs.
inline constexpr X86Report avx2_path_needs = {.leaf1_ecx = x86_bits::sse3 | x86_bits::ssse3 | x86_bits::sse4_1 |
                                                           x86_bits::sse4_2 | x86_bits::popcnt | x86_bits::xsave |
                                                           x86_bits::osxsave | x86_bits::avx,
                                              .leaf1_edx = sse2_path_needs.leaf1_edx,
                                              .leaf7_ebx = x86_bits::avx2 | x86_bits::bmi1 | x86_bits::bmi2,
                                              .extended1_ecx = x86_bits::lzcnt,
                                              .xcr0 = x86_bits::sse_and_avx_state};

constexpr bool sse2_usable(const X86Report& r) { return has_all(r, sse2_path_needs); }
constexpr bool avx2_usable(const X86Report& r) { return has_all(r, avx2_path_needs); }

// 32-bit ARM: the kernel's hardware capabilities (AT_HWCAP). Every
// aarch64 CPU has NEON (Advanced SIMD): it is part of the architecture.
namespace arm_hwcap_bits {
inline constexpr unsigned long neon = 1ul << 12;   // HWCAP_NEON
inline constexpr unsigned long vfpv3 = 1ul << 13;  // HWCAP_VFPv3
inline constexpr unsigned long vfpd32 = 1ul << 19; // HWCAP_VFPD32: 32 double registers, not 16
} // namespace arm_hwcap_bits

// -mfpu=neon is VFPv3 with NEON, and so with 32 double registers, which
// the compiler may give to any floating-point code of the file (a
// VFPv3-D16 CPU has 16).
inline constexpr unsigned long neon_path_needs = arm_hwcap_bits::neon | arm_hwcap_bits::vfpv3 | arm_hwcap_bits::vfpd32;

constexpr bool neon_usable(unsigned long arm_hwcap) { return (arm_hwcap & neon_path_needs) == neon_path_needs; }

// s390x: the kernel's hardware capabilities (AT_HWCAP). The vxe path's
// file is compiled with -march=z14 -mzvector: the compiler may use the
// vector facility, reported as VXRS where the kernel also saves the
// vector registers; its first enhancements (VBPERM among them), reported
// as VXRS_EXT; and every other facility of the z14, none of which has a
// bit of its own. Only the z14 and later CPUs have the enhancements, and
// each of them has all of the z14's facilities: a kernel that reports
// VXRS_EXT runs on such a CPU. VXRS is read too: the enhancements are of
// no use where the vector registers are not saved (qemu reports VXRS_EXT
// without VXRS for a CPU that it gives no vector facility).
namespace s390_hwcap_bits {
inline constexpr unsigned long vxrs = 1ul << 11;     // HWCAP_S390_VXRS: the vector facility
inline constexpr unsigned long vxrs_ext = 1ul << 13; // HWCAP_S390_VXRS_EXT: its enhancements 1
} // namespace s390_hwcap_bits

// (The file is compiled with -mno-htm as well: the z14's transactional
// execution, which the kernel reports apart, is left out.)
inline constexpr unsigned long vxe_path_needs = s390_hwcap_bits::vxrs | s390_hwcap_bits::vxrs_ext;

constexpr bool vxe_usable(unsigned long s390_hwcap) { return (s390_hwcap & vxe_path_needs) == vxe_path_needs; }

// riscv64: the kernel's hardware capabilities (AT_HWCAP), a bit for each
// single-letter extension from 'A' at bit 0. The V path's file is
// compiled for rv64gcv: Debian's baseline (rv64gc) and V 1.0, all of it
// (vectors of at least 128 bits, integer, fixed-point and floating-point
// elements of up to 64 bits). The kernel reports 'V' for V 1.0 alone, as
// ratified, which is all of that (the drafts before it, such as 0.7.1,
// have names of their own), and only where it saves the vector registers
// and lets programs use them (Linux 6.5 and later).
namespace riscv_hwcap_bits {
inline constexpr unsigned long v = 1ul << ('V' - 'A'); // COMPAT_HWCAP_ISA_V
} // namespace riscv_hwcap_bits

inline constexpr unsigned long rvv_path_needs = riscv_hwcap_bits::v;

constexpr bool rvv_usable(unsigned long riscv_hwcap) { return (riscv_hwcap & rvv_path_needs) == rvv_path_needs; }

// 64-bit little-endian POWER: no check. The VSX path is compiled for
// POWER8 (-mcpu=power8: VSX, the vector instructions of ISA 2.07 such as
// vgbbd, vpermxor and vmuluwm, and popcntd and bpermd), which is the
// least CPU that such a system runs on, and so is taken wherever it is
// built (cpu_paths.hpp). (It is compiled with -mno-htm as well: POWER8's
// transactional memory, which POWER10 no longer has, is left out.)
