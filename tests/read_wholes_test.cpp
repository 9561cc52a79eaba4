#include "chunked_source.hpp"
#include "reading/blocks/byte_classes.hpp"
#include "reading/blocks/cpu_checks.hpp"
#include "reading/blocks/readers.hpp"
#include "reading/read_whole.hpp"
#include "reading/read_wholes.hpp"
#include "whole_reference.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#endif
// 32-bit ARM with hard floats, little-endian: the NEON path is there, and
// on Linux taken where the kernel says that the CPU has NEON.
#if defined(__arm__) && defined(__ARM_PCS_VFP) && !defined(__ARM_BIG_ENDIAN)
#define ARM32_WITH_NEON_PATH 1
#endif
#if defined(ARM32_WITH_NEON_PATH) && defined(__linux__)
#include <csetjmp>
#include <csignal>
#endif
// s390x: the vxe path is there, and on Linux taken where the kernel says
// that the CPU has the z14's vectors.
#if defined(__s390x__) && defined(__GNUC__) && defined(__linux__)
#include <csetjmp>
#include <csignal>
#endif
// riscv64 by Clang, which has V's intrinsics: the V path is there, and
// on Linux taken where the kernel says that the CPU has V.
#if defined(__riscv) && __riscv_xlen == 64 && defined(__clang__)
#define RISCV64_WITH_V_PATH 1
#endif
#if defined(RISCV64_WITH_V_PATH) && defined(__linux__)
#include <csetjmp>
#include <csignal>
#endif
// 64-bit little-endian POWER: the VSX path is there and always taken.
#if defined(__powerpc64__) && defined(__LITTLE_ENDIAN__)
#define POWER_LE_WITH_VSX_PATH 1
#endif
#if defined(POWER_LE_WITH_VSX_PATH) && defined(__linux__)
#include <sys/auxv.h>
#endif

// Test names and messages show a path by its name.
void PrintTo(const BlockPath& path, std::ostream* out) { *out << path.name; }

namespace {

std::string random_text(std::mt19937& random)
{
    const std::string spaces = " \t\n\v\f\r";
    std::string text;
    int numbers = static_cast<int>(random() % 400);
    for (int n = 0; n < numbers; ++n) {
        int separators = 1 + static_cast<int>(random() % 3);
        if (n > 0 && random() % 20 == 0)
            separators = 0; // "12-3" or "1+2": a sign ends the number before
        for (int s = 0; s < separators; ++s)
            text += random() % 4 ? ' ' : spaces[random() % spaces.size()];
        unsigned kind = random() % 100;
        if (kind < 45)
            text += '-';
        else if (kind < 50)
            text += '+';
        else if (separators == 0)
            text += '-';
        int digits = random() % 30 == 0 ? 11 + static_cast<int>(random() % 80) : 1 + static_cast<int>(random() % 10);
        for (int d = 0; d < digits; ++d)
            text += static_cast<char>('0' + random() % 10);
    }
    switch (random() % 6) { // how it ends
    case 0:
        text += " x 12";
        break;
    case 1:
        text += " -";
        break;
    case 2:
        text += "\n";
        break;
    case 3:
        text += " +-5";
        break;
    default:
        break;
    }
    return text;
}

// Each test runs on every path of the block reader that this build
// holds, whichever the CPU would pick.
class ReadWholesBy : public testing::TestWithParam<BlockPath> {
protected:
    void SetUp() override
    {
        if (!GetParam().runs_here())
            GTEST_SKIP() << "this CPU lacks the instructions of the " << GetParam().name << " path";
    }

    ReadStatus read(Input& in, std::int32_t* values, std::size_t wanted, std::size_t& got)
    {
        return read_wholes_by(GetParam().read, in, values, wanted, got);
    }

    // The same path's adder.
    const BlockAdding& adding()
    {
        for (const BlockAdding& each : block_adders())
            if (std::strcmp(each.name, GetParam().name) == 0)
                return each;
        ADD_FAILURE() << "no adder for the " << GetParam().name << " path";
        return block_adders()[0];
    }

    ReadStatus add(Input& in, std::size_t wanted, std::int64_t& total, std::size_t& got)
    {
        return add_wholes_by(adding().add, in, wanted, total, got);
    }

    // Reads all of `text`, in the buffer at once so that its blocks are
    // read whole, as a plain reading does: the same values, the same stop
    // and the same text left.
    testing::AssertionResult reads_as_plainly(const std::string& text)
    {
        WholeReading expected = whole_reference(text);
        ChunkedSource source{text, 1 << 20};
        Input in(ChunkedSource::read, &source);
        in.more();
        std::vector<std::int32_t> values(text.size()); // more than there are: the blocks run on to the stop
        std::size_t got;
        ReadStatus status = read(in, values.data(), values.size(), got);
        values.resize(got);
        if (status != expected.stop)
            return testing::AssertionFailure()
                   << "stopped with " << static_cast<int>(status) << ", not " << static_cast<int>(expected.stop);
        if (values != expected.values)
            return testing::AssertionFailure() << "read " << got << " values, not the " << expected.values.size()
                                               << " of a plain reading, or others";
        if (source.unread(in) != text.substr(expected.stop_at))
            return testing::AssertionFailure() << "left \"" << source.unread(in).substr(0, 40) << "\", not \""
                                               << text.substr(expected.stop_at, 40) << '"';
        return testing::AssertionSuccess();
    }
};

INSTANTIATE_TEST_SUITE_P(Paths, ReadWholesBy, testing::ValuesIn(block_paths().begin(), block_paths().end()),
                         [](const testing::TestParamInfo<BlockPath>& info) { return std::string(info.param.name); });

TEST_P(ReadWholesBy, AgreesWithAPlainReadingOfRandomTexts)
{
    std::mt19937 random(99);
    for (int round = 0; round < 3000; ++round) {
        std::string text = random_text(random);
        WholeReading expected = whole_reference(text);
        std::size_t chunk = round % 3 == 0 ? 1 + random() % 200 : 1 << 20;
        ChunkedSource source{text, chunk};
        Input in(ChunkedSource::read, &source);
        std::vector<std::int32_t> got;
        ReadStatus status = ReadStatus::ok;
        while (status == ReadStatus::ok) {
            std::size_t wanted = 1 + random() % 100, n;
            std::vector<std::int32_t> values(wanted);
            status = read(in, values.data(), wanted, n);
            ASSERT_TRUE(status != ReadStatus::ok || n == wanted);
            got.insert(got.end(), values.begin(), values.begin() + static_cast<long>(n));
            if (status == ReadStatus::ok && got.size() <= expected.ends.size()) { // nothing past the last digit
                ASSERT_EQ(source.unread(in), text.substr(expected.ends[got.size() - 1])) << text;
            }
        }
        ASSERT_EQ(got, expected.values) << text;
        ASSERT_EQ(status, expected.stop) << text;
        ASSERT_EQ(source.unread(in), text.substr(expected.stop_at)) << text;
    }
}

// The input that the programs meet most: a long run of random 32-bit
// values, in one large read or cut anywhere.
TEST_P(ReadWholesBy, ReadsRandom32BitValues)
{
    std::mt19937 random(7);
    std::string text;
    std::vector<std::int32_t> expected;
    for (int i = 0; i < 20000; ++i) {
        auto v = static_cast<std::int32_t>(random());
        expected.push_back(v);
        text += std::to_string(v) + (i % 10 == 9 ? "\n" : " ");
    }
    for (std::size_t chunk : {std::size_t{1} << 20, std::size_t{4093}, std::size_t{61}}) {
        ChunkedSource source{text, chunk};
        Input in(ChunkedSource::read, &source);
        std::vector<std::int32_t> got(expected.size());
        std::size_t n;
        ASSERT_EQ(read(in, got.data(), got.size(), n), ReadStatus::ok);
        ASSERT_EQ(n, got.size());
        EXPECT_EQ(got, expected) << "chunk " << chunk;
        EXPECT_EQ(source.unread(in), "\n");
    }
}

TEST_P(ReadWholesBy, StopsRightAfterTheLastWanted)
{
    struct Request { // so many wanted of the text; what is left of it after
        std::string text;
        std::size_t wanted;
        std::string left;
    };
    std::string singles; // one-digit numbers: a block holds 32 of them
    for (int i = 0; i < 200; ++i)
        singles += "7 ";
    std::string tens; // ten-digit numbers, most with a sign
    for (int i = 0; i < 200; ++i) {
        tens += i % 3 ? "-" : "";
        tens += std::to_string(1000000000 + i * 7) + " ";
    }
    std::vector<Request> cases = {
        {"3 1 2 3 77 rest" + std::string(200, ' ') + "9", 4, " 77 rest" + std::string(200, ' ') + "9"},
        {tens, 150, tens.substr(tens.find(std::to_string(1000000000 + 149 * 7)) + 10)},
    };
    // Around a block's worth of values, where a reader that writes a
    // block's values whole would write past the last wanted one.
    for (std::size_t wanted : {1, 2, 31, 32, 33, 36, 37, 38, 39, 40, 63, 64, 65, 70, 100, 150})
        cases.push_back({singles, wanted, singles.substr(2 * wanted - 1)});
    for (const Request& c : cases) {
        ChunkedSource source{c.text, 1 << 20};
        Input in(ChunkedSource::read, &source);
        in.more(); // the text in the buffer, so that the first block is read whole
        std::vector<std::int32_t> values(c.wanted);
        std::size_t got;
        ASSERT_EQ(read(in, values.data(), c.wanted, got), ReadStatus::ok);
        EXPECT_EQ(source.unread(in), c.left) << c.wanted << " of " << c.text;
    }
}

// Text of plain numbers that every path takes whole, block by block, in
// the forms that the programs meet: blank-, line- and tab-separated,
// signed, one number a line (the usual input), and runs of up to the
// most digits that the path takes in a block.
struct Filler {
    const char* name;
    std::string text;
};

std::vector<Filler> fillers_for(const BlockPath& path)
{
    auto longest = static_cast<std::size_t>(std::min(path.blocks->longest_run, 40));
    auto repeat = [](const std::string& unit, std::size_t size) {
        std::string s;
        while (s.size() < size)
            s += unit;
        return s.substr(0, size);
    };
    std::string runs;
    for (std::size_t digits = 1; runs.size() < 4096; digits = digits % longest + 1)
        runs += std::string(digits, static_cast<char>('0' + digits % 10)) + (digits % 3 ? " " : "\n");
    return {
        {"mixed", repeat("7 12  -3 456\t+8  90 1 -23 4 5678\n", 4096)},
        {"blanks", repeat("1 22 333 4444 55555 ", 4096)},
        {"lines", repeat("1\n22\n4444\n1000000000\n", 4096)},
        {"tabs", repeat("12\t3\t\t456\t", 4096)},
        {"signed", repeat("-12 +34 -5 +6789 -2147483648\n", 4096)},
        {"one a line", repeat("1\n", 4096)},
        {"longest runs", runs},
    };
}

// The path itself reads the blocks of such text, but for a value here and
// there that the general reader takes where a block must not be taken
// whole (a sign at its end), up to the last blocks before the end of what
// was read in. Were a path to take none, the general reader would read
// them all right, slowly, and no other test here would tell.
TEST_P(ReadWholesBy, TakeTheBlocksOfPlainNumbersThemselves)
{
    for (const Filler& filler : fillers_for(GetParam())) {
        WholeReading expected = whole_reference(filler.text);
        ChunkedSource source{filler.text, 1 << 20};
        Input in(ChunkedSource::read, &source);
        in.more();
        std::vector<std::int32_t> values(expected.values.size() + 100); // more than there are
        std::size_t by_path = 0, by_general = 0;
        for (;;) {
            std::size_t got = by_path + by_general;
            by_path += GetParam().read(in, values.data() + got, values.size() - got);
            if (in.limit() - in.cursor() < 3 * 64)
                break;
            ASSERT_EQ(read_whole(in, values[by_path + by_general]), ReadStatus::ok) << filler.name;
            ++by_general;
        }
        EXPECT_GE(by_path, 9 * (by_path + by_general) / 10)
            << filler.name << ": the general reader took " << by_general << " values, the path " << by_path;
        values.resize(by_path + by_general);
        EXPECT_EQ(values, std::vector<std::int32_t>(expected.values.begin(),
                                                    expected.values.begin() + static_cast<long>(values.size())))
            << filler.name;
    }
}

// Every byte value at each of 64 places amid plain numbers that the path
// takes whole, so that each place of a block meets each byte: anything
// but a digit, white space or a sign before a digit must end the reading
// where a plain reading ends.
TEST_P(ReadWholesBy, StopAtAnyOddByteInABlockOfPlainNumbers)
{
    for (const Filler& filler : fillers_for(GetParam())) {
        std::string plain = filler.text.substr(0, 448);
        constexpr std::size_t window = 192;
        for (int byte = 0; byte < 256; ++byte) {
            for (std::size_t at = window; at < window + 64; ++at) {
                std::string text = plain;
                text[at] = static_cast<char>(byte);
                ASSERT_TRUE(reads_as_plainly(text)) << filler.name << ", byte " << byte << " at " << at;
            }
        }
    }
}

// A sign must be followed by a digit at once. Here every other sign of
// the block comes before a number of two digits or more, so that only a
// look at the very next byte tells the lone sign, before a blank and a
// digit, from them.
TEST_P(ReadWholesBy, StopAtALoneSignBeforeABlankAndADigit)
{
    std::string plain;
    while (plain.size() < 448)
        plain += "-12 +34 -567 89 ";
    for (std::size_t at = 192; at < 192 + 64; ++at) {
        std::string text = plain;
        text.insert(at, "- 9 ");
        ASSERT_EQ(whole_reference(text).stop, ReadStatus::invalid) << "at " << at; // at the lone sign
        ASSERT_TRUE(reads_as_plainly(text)) << "at " << at;
    }
}

// A read that fails right after the last digits is a read error.
TEST_P(ReadWholesBy, ReportAReadErrorRightAfterTheDigits)
{
    std::string text;
    for (int i = 1; i <= 200; ++i)
        text += std::to_string(i) + (i % 10 ? " " : "\n");
    text += "45";
    for (std::size_t chunk : {std::size_t{1} << 20, std::size_t{61}}) {
        ChunkedSource source{.text = text, .chunk = chunk, .fails_at_end = EIO};
        Input in(ChunkedSource::read, &source);
        std::vector<std::int32_t> values(201);
        std::size_t got;
        EXPECT_EQ(read(in, values.data(), values.size(), got), ReadStatus::failed) << "chunk " << chunk;
        EXPECT_EQ(got, 200u) << "chunk " << chunk;
    }
}

// Adding up what it reads, each path adds up exactly the values that it
// would store, stops where it would stop and leaves the same text: on
// random texts, cut anywhere; on runs of the largest and the least values
// long enough that a sum kept in parts of 32 bits would overflow were it
// not moved into the total in time; on runs of numbers of one or two
// digits, which fill a block with more than one group; and right after
// the last wanted one.
TEST_P(ReadWholesBy, AddUpWhatTheyRead)
{
    struct Case {
        std::string text;
        std::size_t chunk;
        std::size_t wanted; // at each call
    };
    std::vector<Case> cases;
    std::mt19937 random(5);
    for (int round = 0; round < 1000; ++round)
        cases.push_back({random_text(random), round % 3 == 0 ? 1 + random() % 200 : 1 << 20, 1 + random() % 100});
    std::string largest, least, random_values, short_values, tens;
    for (int i = 0; i < 200000; ++i) {
        largest += "2147483647 ";
        least += "-2147483648\n";
        random_values += std::to_string(static_cast<std::int32_t>(random())) + "\n";
        short_values += random() % 2 ? "-" : "";
        short_values += std::to_string(random() % (i % 2 ? 10 : 100)) + " ";
    }
    for (int i = 0; i < 200; ++i) {
        tens += i % 3 ? "-" : "";
        tens += std::to_string(1000000000 + i * 7) + " ";
    }
    for (const std::string& text : {largest, least, random_values, short_values})
        for (std::size_t chunk : {std::size_t{1} << 20, std::size_t{4093}})
            cases.push_back({text, chunk, 150000});
    for (std::size_t wanted : {1, 31, 32, 33, 37, 64, 150})
        cases.push_back({tens, 1 << 20, wanted});
    for (const Case& c : cases) {
        WholeReading expected = whole_reference(c.text);
        ChunkedSource source{c.text, c.chunk};
        Input in(ChunkedSource::read, &source);
        std::int64_t total = 0, expected_total = 0;
        std::size_t added = 0;
        ReadStatus status = ReadStatus::ok;
        while (status == ReadStatus::ok) {
            std::size_t n;
            status = add(in, c.wanted, total, n);
            ASSERT_TRUE(status != ReadStatus::ok || n == c.wanted);
            added += n;
            for (std::size_t i = added - n; i < added && i < expected.values.size(); ++i)
                expected_total += expected.values[i];
            if (status == ReadStatus::ok && added <= expected.ends.size()) { // nothing past the last digit
                ASSERT_EQ(source.unread(in), c.text.substr(expected.ends[added - 1])) << c.text.substr(0, 80);
            }
            ASSERT_EQ(total, expected_total) << added << " added of " << c.text.substr(0, 80);
        }
        ASSERT_EQ(added, expected.values.size()) << c.text.substr(0, 80);
        ASSERT_EQ(status, expected.stop) << c.text.substr(0, 80);
        ASSERT_EQ(source.unread(in), c.text.substr(expected.stop_at)) << c.text.substr(0, 80);
    }
}

// A walk that adds up the blocks of any range, longer than the input's
// buffer holds, keeps its sum exact: of the largest and the least values,
// whose parts add up fastest, and of ten-digit ones one to a line.
TEST_P(ReadWholesBy, AddUpAnyLongRangeExactly)
{
    for (std::int64_t value : {std::int64_t{2147483647}, std::int64_t{-2147483648}}) {
        std::string text(64, ' '); // room before the first number, which a window reads
        for (int i = 0; i < 400000; ++i)
            text += std::to_string(value) + (i % 2 ? "\n" : " ");
        text += std::string(64, ' ');
        const char* start = text.data() + 64;
        const char* limit = text.data() + text.size() - 64;
        std::int64_t total = 0;
        std::size_t added = 0;
        for (BlocksAdded walked; (walked = (*adding().sums)(start, limit, 500000)).added != 0; start = walked.end) {
            total += walked.total;
            added += walked.added;
        }
        EXPECT_GT(added, 399000u) << value;
        EXPECT_EQ(total, value * static_cast<std::int64_t>(added)) << value;
    }
}

const BlockPath* path_named(const char* name)
{
    for (const BlockPath& path : block_paths())
        if (std::strcmp(path.name, name) == 0)
            return &path;
    return nullptr;
}

#if defined(ARM32_WITH_NEON_PATH) && defined(__linux__)
sigjmp_buf after_probe;

// Whether the CPU runs a NEON instruction, tried: a CPU without NEON
// raises SIGILL.
bool cpu_runs_neon()
{
    struct sigaction on_illegal = {}, before;
    on_illegal.sa_handler = [](int) { siglongjmp(after_probe, 1); };
    sigaction(SIGILL, &on_illegal, &before);
    volatile bool runs = false;
    if (sigsetjmp(after_probe, 1) == 0) {
        __asm__ volatile(".fpu neon\n\tvorr q0, q0, q0" ::: "q0");
        runs = true;
    }
    sigaction(SIGILL, &before, nullptr);
    return runs;
}
#endif

#if defined(__s390x__) && defined(__GNUC__) && defined(__linux__)
sigjmp_buf after_vector_probe;

// Whether the CPU has the vector facility and its enhancements 1, by the
// facility list that it stores itself (STFLE: facilities 129 and 135),
// and whether the system lets a vector instruction run: where it does
// not, the instruction raises SIGFPE (or SIGILL).
bool cpu_runs_vxe()
{
    std::uint64_t facilities[3] = {};
    __asm__ volatile("lghi %%r0, 2\n\tstfle %0" : "=Q"(facilities) : : "r0", "cc"); // r0: doublewords less one
    auto has = [&](int facility) { return ((facilities[facility / 64] >> (63 - facility % 64)) & 1) != 0; };
    if (!has(129) || !has(135))
        return false;
    struct sigaction on_fault = {}, before_fpe, before_ill;
    on_fault.sa_handler = [](int) { siglongjmp(after_vector_probe, 1); };
    sigaction(SIGFPE, &on_fault, &before_fpe);
    sigaction(SIGILL, &on_fault, &before_ill);
    volatile bool runs = false;
    if (sigsetjmp(after_vector_probe, 1) == 0) {
        __asm__ volatile(".machine push\n\t.machine z13\n\tvlr %%v0, %%v0\n\t.machine pop" ::: "f0");
        runs = true;
    }
    sigaction(SIGFPE, &before_fpe, nullptr);
    sigaction(SIGILL, &before_ill, nullptr);
    return runs;
}
#endif

#if defined(RISCV64_WITH_V_PATH) && defined(__linux__)
sigjmp_buf after_v_probe;

// Whether the CPU runs a V instruction, tried: without V, or where the
// kernel does not let programs use it, it raises SIGILL. (Given by its
// encoding, as this file is compiled for rv64gc: vsetvli t0, zero, e8, m1.)
bool cpu_runs_v()
{
    struct sigaction on_illegal = {}, before;
    on_illegal.sa_handler = [](int) { siglongjmp(after_v_probe, 1); };
    sigaction(SIGILL, &on_illegal, &before);
    volatile bool runs = false;
    if (sigsetjmp(after_v_probe, 1) == 0) {
        __asm__ volatile(".4byte 0x0c0072d7" ::: "t0");
        runs = true;
    }
    sigaction(SIGILL, &before, nullptr);
    return runs;
}
#endif

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// What cpuid says of the CPU, and xgetbv of what the system saves, read
// here by the compiler's <cpuid.h> names, for the checks to decide on.
// (Not the compiler's own __builtin_cpu_supports: it needs a runtime
// library's __cpu_model, which not every toolchain's has.) Which bits each
// check reads, the checks' table tries (cpu_checks_test.cpp).
X86Report x86_report_here()
{
    X86Report r = {};
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return r;
    r.leaf1_ecx = ecx;
    r.leaf1_edx = edx;
    if ((ecx & bit_OSXSAVE) != 0) {
        unsigned low, high;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        r.xcr0 = std::uint64_t{high} << 32 | low;
    }
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx))
        r.leaf7_ebx = ebx;
    if (__get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx))
        r.extended1_ecx = ecx;
    return r;
}
#endif

// Each path is taken where the CPU has its instructions, by a check of
// the tests' own: cpuid and xgetbv read here on x86, an instruction tried
// on 32-bit ARM, the facility list read and an instruction tried on
// s390x, an instruction tried on riscv64, the kernel's report of the CPU
// on POWER. A path never taken would have its tests skipped, silently,
// and one taken on a CPU without them would stop the program.
TEST(BlockPaths, AreTakenWhereTheCpuHasTheirInstructions)
{
    const BlockPath* sse2 = path_named("sse2");
    const BlockPath* avx2 = path_named("avx2");
    const BlockPath* neon = path_named("neon");
    const BlockPath* vxe = path_named("vxe");
    const BlockPath* rvv = path_named("rvv");
    const BlockPath* vsx = path_named("vsx");
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    ASSERT_NE(sse2, nullptr) << "every x86 build holds the SSE2 path";
    ASSERT_NE(avx2, nullptr) << "every x86 build holds the AVX2 path";
    X86Report here = x86_report_here();
    EXPECT_EQ(sse2->runs_here(), sse2_usable(here));
    EXPECT_EQ(avx2->runs_here(), avx2_usable(here));
#else
    EXPECT_EQ(sse2, nullptr);
    EXPECT_EQ(avx2, nullptr);
#endif
#if defined(__aarch64__)
    ASSERT_NE(neon, nullptr) << "every aarch64 build holds the NEON path";
    EXPECT_TRUE(neon->runs_here());
#elif defined(ARM32_WITH_NEON_PATH)
    ASSERT_NE(neon, nullptr) << "every little-endian 32-bit ARM build with hard floats holds the NEON path";
#if defined(__linux__)
    EXPECT_EQ(neon->runs_here(), cpu_runs_neon());
#endif
#else
    EXPECT_EQ(neon, nullptr);
#endif
#if defined(__s390x__) && defined(__GNUC__)
    ASSERT_NE(vxe, nullptr) << "every s390x build holds the vxe path";
#if defined(__linux__)
    EXPECT_EQ(vxe->runs_here(), cpu_runs_vxe());
#endif
#else
    EXPECT_EQ(vxe, nullptr);
#endif
#if defined(RISCV64_WITH_V_PATH)
    ASSERT_NE(rvv, nullptr) << "every riscv64 build by Clang holds the V path";
#if defined(__linux__)
    EXPECT_EQ(rvv->runs_here(), cpu_runs_v());
#endif
#else
    EXPECT_EQ(rvv, nullptr) << "only Clang has V's intrinsics";
#endif
#if defined(POWER_LE_WITH_VSX_PATH)
    ASSERT_NE(vsx, nullptr) << "every 64-bit little-endian POWER build holds the VSX path";
    EXPECT_TRUE(vsx->runs_here());
#if defined(__linux__)
    // Taken without a check: the CPU is a POWER8 or later, as the kernel
    // says (AT_HWCAP's VSX, AT_HWCAP2's ISA 2.07).
    constexpr unsigned long has_vsx = 0x00000080, arch_2_07 = 0x80000000;
    EXPECT_NE(getauxval(AT_HWCAP) & has_vsx, 0u);
    EXPECT_NE(getauxval(AT_HWCAP2) & arch_2_07, 0u);
#endif
#else
    EXPECT_EQ(vsx, nullptr);
#endif
}

// Where the tests run on a CPU chosen for a path (.ci/run's least CPUs
// that each check takes, and those CPUs less one thing each),
// EXPECTED_BLOCK_PATH names the path that must be picked there: a check
// that wrongly refused its path would otherwise pass every test, on the
// plain path.
TEST(BlockPaths, TheOneThatTheRunExpectsIsPicked)
{
    const char* expected = std::getenv("EXPECTED_BLOCK_PATH");
    if (expected == nullptr)
        GTEST_SKIP() << "EXPECTED_BLOCK_PATH does not name the path to be picked here";
    ASSERT_NE(path_named(expected), nullptr) << "this build has no path named " << expected;
    const char* picked = nullptr;
    for (const BlockPath& path : block_paths())
        if (path.read == fastest_block_reader())
            picked = path.name;
    ASSERT_NE(picked, nullptr);
    EXPECT_STREQ(picked, expected);
}

// The fastest path that runs here is the last of them that does: the
// plain one on a CPU with none of the others' instructions.
TEST(BlockPaths, TheFastestThatRunsHereIsPicked)
{
    BlockReader last_that_runs = nullptr;
    for (const BlockPath& path : block_paths())
        if (path.runs_here())
            last_that_runs = path.read;
    EXPECT_EQ(fastest_block_reader(), last_that_runs);
}

TEST(ByteClasses, AreTheSameBothWays)
{
    bool sse2_here = false;
    for (const BlockPath& path : block_paths())
        sse2_here = sse2_here || (std::strcmp(path.name, "sse2") == 0 && path.runs_here());
    std::mt19937 random(5);
    const std::string likely = "0123456789 \t\n\v\f\r+-";
    for (int round = 0; round < 20000; ++round) {
        char block[64];
        for (char& c : block)
            c = random() % 4 ? likely[random() % likely.size()] : static_cast<char>(random());
        ByteClasses b = classify_portable(block);
#ifdef HAVE_SSE2_PATH
        if (sse2_here) {
            ByteClasses a = classify_sse2(block);
            ASSERT_EQ(a.digit, b.digit);
            ASSERT_EQ(a.space, b.space);
            ASSERT_EQ(a.sign, b.sign);
            ASSERT_EQ(a.minus, b.minus);
        }
#endif
        for (int i = 0; i < 64; ++i) {
            auto c = static_cast<unsigned char>(block[i]);
            ASSERT_EQ((b.digit >> i) & 1, c >= '0' && c <= '9');
            ASSERT_EQ((b.space >> i) & 1, c == ' ' || (c >= 9 && c <= 13));
            ASSERT_EQ((b.sign >> i) & 1, c == '+' || c == '-');
        }
    }
}

} // namespace
