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

// One bit for each single-letter extension, 'A' at bit 0: Debian's
// rv64gc is I, M, A, F, D and C.
TEST(RiscvCheck, DecidesOnTheKernelsHardwareCapabilities)
{
    constexpr unsigned long a = 1ul << 0, c = 1ul << 2, d = 1ul << 3, f = 1ul << 5, i = 1ul << 8, m = 1ul << 12,
                            v = 1ul << 21;
    EXPECT_TRUE(rvv_usable(v));                         // the least report that takes the path
    EXPECT_TRUE(rvv_usable(i | m | a | f | d | c | v)); // rv64gcv
    EXPECT_FALSE(rvv_usable(i | m | a | f | d | c));    // rv64gc: no V, or a kernel that does not let programs use it
    EXPECT_FALSE(rvv_usable(0));                        // nothing reported, or not asked
}

} // namespace
