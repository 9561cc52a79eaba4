#include "reading/blocks/cpu_checks.hpp"
#include "reading/blocks/cpu_paths.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#endif

namespace {

// What a check decides on: cpuid and xgetbv's words, or the kernel's
// HWCAP, whose bits each CPU family numbers its own way.
struct Report {
    X86Report x86;
    unsigned long hwcap;
};

enum class Word { leaf1_ecx, leaf1_edx, leaf7_ebx, extended1_ecx, xcr0, hwcap };

// One bit of a report, spelt as the manuals number it: apart from the
// constants that the checks use, so that a wrong one fails here.
struct Bit {
    const char* name;
    Word word;
    int index;
};

Report with(Report r, Bit b, bool set)
{
    auto apply = [&](auto& word) {
        using W = std::remove_reference_t<decltype(word)>;
        W bit = W{1} << b.index;
        word = set ? (word | bit) : (word & ~bit);
    };
    switch (b.word) {
    case Word::leaf1_ecx:
        apply(r.x86.leaf1_ecx);
        break;
    case Word::leaf1_edx:
        apply(r.x86.leaf1_edx);
        break;
    case Word::leaf7_ebx:
        apply(r.x86.leaf7_ebx);
        break;
    case Word::extended1_ecx:
        apply(r.x86.extended1_ecx);
        break;
    case Word::xcr0:
        apply(r.x86.xcr0);
        break;
    case Word::hwcap:
        apply(r.hwcap);
        break;
    }
    return r;
}

// The Intel and AMD manuals' bits.
constexpr Bit mmx{"MMX", Word::leaf1_edx, 23}, sse{"SSE", Word::leaf1_edx, 25}, sse2{"SSE2", Word::leaf1_edx, 26},
    sse3{"SSE3", Word::leaf1_ecx, 0}, ssse3{"SSSE3", Word::leaf1_ecx, 9}, sse4_1{"SSE4.1", Word::leaf1_ecx, 19},
    sse4_2{"SSE4.2", Word::leaf1_ecx, 20}, popcnt{"POPCNT", Word::leaf1_ecx, 23}, xsave{"XSAVE", Word::leaf1_ecx, 26},
    osxsave{"OSXSAVE", Word::leaf1_ecx, 27}, avx{"AVX", Word::leaf1_ecx, 28}, bmi1{"BMI1", Word::leaf7_ebx, 3},
    avx2{"AVX2", Word::leaf7_ebx, 5}, bmi2{"BMI2", Word::leaf7_ebx, 8}, lzcnt{"LZCNT", Word::extended1_ecx, 5},
    sse_state{"XCR0 SSE state", Word::xcr0, 1}, avx_state{"XCR0 AVX state", Word::xcr0, 2};
// The Linux kernel's 32-bit ARM HWCAP bits (asm/hwcap.h).
constexpr Bit vfp{"VFP", Word::hwcap, 6}, neon{"NEON", Word::hwcap, 12}, vfpv3{"VFPv3", Word::hwcap, 13},
    vfpd32{"VFPD32", Word::hwcap, 19};
// The Linux kernel's s390 HWCAP bits (HWCAP_S390_*).
constexpr Bit vxrs{"VXRS", Word::hwcap, 11}, vxrs_ext{"VXRS_EXT", Word::hwcap, 13};
// The Linux kernel's riscv64 HWCAP: a bit for each single-letter
// extension, from 'A' at bit 0.
constexpr Bit riscv_v{"V", Word::hwcap, 21};

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The same bits as the compiler's <cpuid.h> names them.
constexpr bool same_bit(Bit b, unsigned cpuid_bit) { return (1u << b.index) == cpuid_bit; }
static_assert(same_bit(mmx, bit_MMX) && same_bit(sse, bit_SSE) && same_bit(sse2, bit_SSE2) &&
              same_bit(sse3, bit_SSE3) && same_bit(ssse3, bit_SSSE3) && same_bit(sse4_1, bit_SSE4_1) &&
              same_bit(sse4_2, bit_SSE4_2) && same_bit(popcnt, bit_POPCNT) && same_bit(xsave, bit_XSAVE) &&
              same_bit(osxsave, bit_OSXSAVE) && same_bit(avx, bit_AVX) && same_bit(bmi1, bit_BMI) &&
              same_bit(avx2, bit_AVX2) && same_bit(bmi2, bit_BMI2) && same_bit(lzcnt, bit_LZCNT));
#endif

// Each path's check, and every bit that it must read: all that its
// file's flags let the compiler use (the table of macros below), and the
// system's saving of the registers.
struct Check {
    const char* path;
    bool (*takes)(const Report&);
    std::vector<Bit> reads;
};

const Check checks[] = {
    {"sse2", [](const Report& r) { return sse2_usable(r.x86); }, {mmx, sse, sse2}},
    {"avx2",
     [](const Report& r) { return avx2_usable(r.x86); },
     {mmx, sse, sse2, sse3, ssse3, sse4_1, sse4_2, popcnt, xsave, osxsave, avx, sse_state, avx_state, avx2, bmi1, bmi2,
      lzcnt}},
    {"neon", [](const Report& r) { return neon_usable(r.hwcap); }, {neon, vfpv3, vfpd32}},
    {"vxe", [](const Report& r) { return vxe_usable(r.hwcap); }, {vxrs, vxrs_ext}},
    {"rvv", [](const Report& r) { return rvv_usable(r.hwcap); }, {riscv_v}},
    // Compiled for the least CPU of every system that it is built for
    // (cpu_checks.hpp): nothing to read.
    {"vsx", [](const Report&) { return true; }, {}},
};

const Check* check_of(std::string_view path)
{
    for (const Check& c : checks)
        if (c.path == path)
            return &c;
    return nullptr;
}

Report least_report(const Check& c)
{
    Report r{};
    for (Bit b : c.reads)
        r = with(r, b, true);
    return r;
}

// A row of the table: a check's least report, or that report less one
// of its bits.
struct Row {
    const Check* check;
    const Bit* lacking; // none: the least report itself
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.check->path << (row.lacking ? " without " : ": the least report")
        << (row.lacking ? row.lacking->name : "");
}

std::vector<Row> rows()
{
    std::vector<Row> all;
    for (const Check& c : checks) {
        all.push_back({&c, nullptr});
        for (const Bit& b : c.reads)
            all.push_back({&c, &b});
    }
    return all;
}

class CheckOfEachBit : public testing::TestWithParam<Row> {};

// The least report is taken, and without any one of its bits refused: a
// check reads every bit of its list, and no other.
TEST_P(CheckOfEachBit, TakesTheLeastReportAndNothingLess)
{
    const Row& row = GetParam();
    Report least = least_report(*row.check);
    if (row.lacking == nullptr)
        EXPECT_TRUE(row.check->takes(least));
    else
        EXPECT_FALSE(row.check->takes(with(least, *row.lacking, false)));
}

INSTANTIATE_TEST_SUITE_P(Reports, CheckOfEachBit, testing::ValuesIn(rows()));

Report x86(X86Report r) { return {r, 0}; }
Report arm(unsigned long hwcap) { return {{}, hwcap}; }
constexpr unsigned long bit(Bit b) { return 1ul << b.index; }

// A report, and for the checks asked of it, whether each takes it.
struct Case {
    const char* what;
    Report report;
    std::vector<std::pair<std::string_view, bool>> takes;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class ChecksOfCpus : public testing::TestWithParam<Case> {};

TEST_P(ChecksOfCpus, DecideOnWhatWasReported)
{
    for (auto [path, taken] : GetParam().takes) {
        const Check* check = check_of(path);
        ASSERT_NE(check, nullptr) << path;
        EXPECT_EQ(check->takes(GetParam().report), taken) << path;
    }
}

Report avx2_least() { return least_report(*check_of("avx2")); }

Report saving(Report r, std::uint64_t xcr0)
{
    r.x86.xcr0 = xcr0;
    return r;
}

// The x86 checks, and NEON's: whether SSE2, AVX2 and NEON take each.
std::vector<std::pair<std::string_view, bool>> sse2_avx2_neon(bool sse2, bool avx2, bool neon)
{
    return {{"sse2", sse2}, {"avx2", avx2}, {"neon", neon}};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Reports, ChecksOfCpus, testing::Values(
    Case{"AVX2 in cpuid, no 256-bit state in XCR0", saving(avx2_least(), 3), sse2_avx2_neon(true, false, false)},
    Case{"no state saved at all", saving(avx2_least(), 0), sse2_avx2_neon(true, false, false)},
    Case{"the 256-bit state alone", saving(avx2_least(), 4), sse2_avx2_neon(true, false, false)},
    Case{"more state saved (AVX-512)", saving(avx2_least(), 0xe7), sse2_avx2_neon(true, true, false)},
    Case{"a Pentium III: MMX and SSE, no SSE2", x86({0, 1u << 23 | 1u << 25, 0, 0, 0}), sse2_avx2_neon(false, false, false)},
    Case{"a Pentium 4: MMX, SSE and SSE2", x86({0, 1u << 23 | 1u << 25 | 1u << 26, 0, 0, 0}), sse2_avx2_neon(true, false, false)},
    Case{"every bit", Report{{~0u, ~0u, ~0u, ~0u, ~std::uint64_t{0}}, ~0ul}, sse2_avx2_neon(true, true, true)},
    Case{"a Cortex-A7", arm(bit(neon) | bit(vfp) | bit(vfpv3) | bit(vfpd32)), sse2_avx2_neon(false, false, true)},
    Case{"a Cortex-R5F: VFPv3-D16, no NEON", arm(bit(vfp) | bit(vfpv3)), sse2_avx2_neon(false, false, false)},
    Case{"NEON reported without the 32 double registers", arm(bit(neon) | bit(vfp) | bit(vfpv3)), sse2_avx2_neon(false, false, false)},
    Case{"nothing reported, or not asked", Report{}, sse2_avx2_neon(false, false, false)}));
// clang-format on

// Every instruction set of the registry (cpu_paths.hpp) has its check in
// the table above, with the bits that it reads: a set added without one
// fails here.
TEST(CpuChecks, AreThereForEveryInstructionSet)
{
#define NAME_OF(name, ...) #name,
    for (std::string_view set : {INSTRUCTION_SETS(NAME_OF)})
        EXPECT_NE(check_of(set), nullptr) << "no check is known here for " << set;
#undef NAME_OF
}

// What the compilers' macros say that they may use, and the bits that
// say the CPU has it (and, for AVX, that the system saves its registers).
struct Macro {
    std::string_view name;
    std::vector<Bit> needs; // none: the macro names no instruction set
};

const Macro macros[] = {
    {"__MMX__", {mmx}},
    {"__SSE__", {sse}},
    {"__SSE_MATH__", {sse}},
    {"__SSE2__", {sse2}},
    {"__SSE2_MATH__", {sse2}},
    {"__SSE3__", {sse3}},
    {"__SSSE3__", {ssse3}},
    {"__SSE4_1__", {sse4_1}},
    {"__SSE4_2__", {sse4_2}},
    {"__CRC32__", {sse4_2}},
    {"__POPCNT__", {popcnt}},
    {"__XSAVE__", {xsave}},
    {"__AVX__", {avx, osxsave, sse_state, avx_state}},
    {"__AVX2__", {avx2}},
    {"__BMI__", {bmi1}},
    {"__BMI2__", {bmi2}},
    {"__LZCNT__", {lzcnt}},
    // -mfpu=neon: NEON with VFPv3, and their 32 double registers, which
    // no macro names.
    {"__ARM_NEON", {neon, vfpv3, vfpd32}},
    {"__ARM_NEON__", {neon, vfpv3, vfpd32}},
    {"__ARM_NEON_FP", {neon}},
    {"__ARM_VFPV3__", {vfpv3}},
    // -march=z14 -mzvector: the vector facility, and with its
    // enhancements every facility of the z14 (the architecture's level).
    {"__ARCH__", {vxrs, vxrs_ext}},
    {"__VX__", {vxrs}},
    {"__VEC__", {vxrs}},
    {"__LONG_DOUBLE_VX__", {vxrs}},
    // -march=rv64gcv: V 1.0, all of it (its vectors of at least 128 bits,
    // its elements of up to 64 bits, floating-point ones too).
    {"__riscv_v", {riscv_v}},
    {"__riscv_vector", {riscv_v}},
    {"__riscv_v_elen", {riscv_v}},
    {"__riscv_v_elen_fp", {riscv_v}},
    {"__riscv_v_min_vlen", {riscv_v}},
    {"__riscv_zvl32b", {riscv_v}},
    {"__riscv_zvl64b", {riscv_v}},
    {"__riscv_zvl128b", {riscv_v}},
    {"__riscv_zve32x", {riscv_v}},
    {"__riscv_zve32f", {riscv_v}},
    {"__riscv_zve64x", {riscv_v}},
    {"__riscv_zve64f", {riscv_v}},
    {"__riscv_zve64d", {riscv_v}},
    // Of the types and the arithmetic, not of instructions: the largest
    // alignment, how floating-point expressions are evaluated, _Float16;
    // and the z vector language's keywords.
    {"__BIGGEST_ALIGNMENT__", {}},
    {"__VECTOR_KEYWORD_SUPPORTED__", {}},
    {"__vector", {}},
    {"__bool", {}},
    {"vector", {}},
    {"bool", {}},
    {"_Bool", {}},
    {"__FLT_EVAL_METHOD__", {}},
    {"__FLT_EVAL_METHOD_TS_18661_3__", {}},
};

bool of_float16(std::string_view name) { return name.starts_with("__FLT16_"); }

// The macros that each instruction set's flags give beyond the build's
// own, as this build's compiler says (blocks/CMakeLists.txt writes them).
struct SetMacros {
    std::string set;
    std::vector<std::string> macros;
};

const std::vector<SetMacros> compiled_sets = {
#include "instruction_set_macros.inc"
};

// A path's check reads every instruction set that its file's flags let
// the compiler use, and not only those that the code names: the
// compiler may use any of them anywhere in the file.
TEST(CpuChecks, ReadAllThatTheirFilesFlagsLetTheCompilerUse)
{
    const Report everything{{~0u, ~0u, ~0u, ~0u, ~std::uint64_t{0}}, ~0ul};
    for (const SetMacros& set : compiled_sets) {
        const Check* check = check_of(set.set);
        ASSERT_NE(check, nullptr) << "no check is known here for " << set.set;
        EXPECT_TRUE(check->takes(everything));
        for (const std::string& name : set.macros) {
            if (of_float16(name))
                continue;
            auto macro =
                std::find_if(std::begin(macros), std::end(macros), [&](const Macro& m) { return m.name == name; });
            if (macro == std::end(macros)) {
                ADD_FAILURE() << set.set << "'s flags give " << name << ", which this table does not know: "
                              << "which bits say that the CPU has what it names?";
                continue;
            }
            for (Bit b : macro->needs)
                EXPECT_FALSE(check->takes(with(everything, b, false)))
                    << set.set << "'s flags give " << name << ", but its check does not read " << b.name;
        }
    }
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
