#include "reading/blocks/cpu_checks.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

using namespace x86_bits;

// What a CPU with all that the AVX2 path uses, on a system that saves
// its registers, reports.
constexpr X86Report haswell = {
    .leaf1_ecx = osxsave | avx, .leaf1_edx = sse2, .leaf7_ebx = avx2 | bmi1 | bmi2, .extended1_ecx = lzcnt, .xcr0 = 7};

constexpr X86Report with(X86Report r, std::uint32_t X86Report::*field, std::uint32_t bits)
{
    r.*field |= bits;
    return r;
}

[[maybe_unused]] constexpr X86Report without(X86Report r, std::uint32_t X86Report::*field, std::uint32_t bits)
{
    r.*field &= ~bits;
    return r;
}

constexpr X86Report saving(X86Report r, std::uint64_t xcr0)
{
    r.xcr0 = xcr0;
    return r;
}

struct X86Case {
    const char* what;
    X86Report report;
    bool sse2;
    bool avx2;
};

void PrintTo(const X86Case& c, std::ostream* os) { *os << c.what; }

class X86Check : public testing::TestWithParam<X86Case> {};

TEST_P(X86Check, DecidesOnWhatWasReported)
{
    EXPECT_EQ(sse2_usable(GetParam().report), GetParam().sse2);
    EXPECT_EQ(avx2_usable(GetParam().report), GetParam().avx2);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Reports, X86Check, testing::Values(
    X86Case{"everything", haswell, true, true},
    X86Case{"AVX2 in cpuid, no 256-bit state in XCR0", saving(haswell, 3), true, false},
    X86Case{"no state saved at all", saving(haswell, 0), true, false},
    X86Case{"the 256-bit state alone", saving(haswell, 4), true, false},
    X86Case{"more state saved (AVX-512)", saving(haswell, 0xe7), true, true},
    X86Case{"no OSXSAVE: XCR0 not to be read", without(haswell, &X86Report::leaf1_ecx, osxsave), true, false},
    X86Case{"no AVX", without(haswell, &X86Report::leaf1_ecx, avx), true, false},
    X86Case{"no AVX2", without(haswell, &X86Report::leaf7_ebx, avx2), true, false},
    X86Case{"no BMI1", without(haswell, &X86Report::leaf7_ebx, bmi1), true, false},
    X86Case{"no BMI2", without(haswell, &X86Report::leaf7_ebx, bmi2), true, false},
    X86Case{"no LZCNT", without(haswell, &X86Report::extended1_ecx, lzcnt), true, false},
    X86Case{"a Pentium III: SSE, no SSE2", with(X86Report{}, &X86Report::leaf1_edx, 1u << 25), false, false},
    X86Case{"SSE2 alone (Nehalem)", with(X86Report{}, &X86Report::leaf1_edx, sse2), true, false},
    X86Case{"nothing reported", X86Report{}, false, false}));
// clang-format on

TEST(ArmCheck, DecidesOnTheKernelsHardwareCapabilities)
{
    constexpr unsigned long vfp = 1ul << 6, vfpv3 = 1ul << 13, vfpd32 = 1ul << 19;
    EXPECT_TRUE(neon_usable(arm_hwcap_neon));
    EXPECT_TRUE(neon_usable(arm_hwcap_neon | vfp | vfpv3 | vfpd32)); // a Cortex-A7
    EXPECT_FALSE(neon_usable(vfp | vfpv3));                          // a Cortex-R5F: VFPv3-D16, no NEON
    EXPECT_FALSE(neon_usable(0));                                    // nothing reported, or not asked
}

// The bits of the kernel's HWCAP_S390_*, as its manuals number them.
TEST(S390Check, DecidesOnTheKernelsHardwareCapabilities)
{
    constexpr unsigned long vxrs = 1ul << 11, vxrs_bcd = 1ul << 12, vxrs_ext = 1ul << 13;
    constexpr unsigned long zec12 = 0x077f; // ESAN3 to DFP (bits 0-6), ETF3EH, HIGH_GPRS, TE (8-10)
    constexpr unsigned long z13 = zec12 | vxrs, z14 = z13 | vxrs_bcd | vxrs_ext;
    constexpr unsigned long qemu_max = 0x2b3f; // no DFP, TE, VXRS_BCD
    EXPECT_TRUE(vxe_usable(vxrs | vxrs_ext));  // the least report taken
    EXPECT_TRUE(vxe_usable(z14));
    EXPECT_TRUE(vxe_usable(qemu_max));
    EXPECT_FALSE(vxe_usable(vxrs_ext));             // the least without the vector facility
    EXPECT_FALSE(vxe_usable(vxrs));                 // the least without its enhancements
    EXPECT_FALSE(vxe_usable(qemu_max & ~vxrs));     // qemu's max,vx=off
    EXPECT_FALSE(vxe_usable(qemu_max & ~vxrs_ext)); // qemu's max,vxeh=off
    EXPECT_FALSE(vxe_usable(z13));                  // no VBPERM
    EXPECT_FALSE(vxe_usable(zec12));
    EXPECT_FALSE(vxe_usable(0)); // nothing reported, or not asked
}

} // namespace
