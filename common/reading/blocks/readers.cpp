#include "reading/blocks/readers.hpp"

#include "reading/blocks/cpu_paths.hpp"

#include <atomic>

#if defined(HAVE_AVX2_PATH) || defined(ASK_FOR_SSE2)
#include <cpuid.h>
#endif

namespace {

bool always() { return true; }

#if defined(ASK_FOR_SSE2)
// A 32-bit x86 CPU may lack SSE2 (the Pentium III and older): the build
// does not assume it, so cpuid is asked.
bool has_sse2()
{
    unsigned eax, ebx, ecx, edx;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx & bit_SSE2) != 0;
}
#elif defined(HAVE_SSE2_PATH)
// Part of every CPU that this build runs on.
bool has_sse2() { return true; }
#endif

#ifdef HAVE_AVX2_PATH
// Whether the CPU has AVX2, BMI1, BMI2 and LZCNT, and the system saves the
// 256-bit registers, asked of cpuid when the path is first picked. (The
// compiler's __builtin_cpu_supports would link a constructor that asks
// at every start, in programs that never read a block too.)
bool has_avx2()
{
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || (ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0)
        return false;
    unsigned saved_low, saved_high;
    __asm__("xgetbv" : "=a"(saved_low), "=d"(saved_high) : "c"(0));
    (void)saved_high;
    constexpr unsigned sse_and_avx_state = 6;
    if ((saved_low & sse_and_avx_state) != sse_and_avx_state)
        return false;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) || (ebx & bit_AVX2) == 0 || (ebx & bit_BMI) == 0 ||
        (ebx & bit_BMI2) == 0)
        return false;
    return __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) && (ecx & bit_LZCNT) != 0;
}
#endif

constexpr BlockPath paths[] = {
    {"plain", read_blocks_plain, always},
#ifdef HAVE_SSE2_PATH
    {"sse2", read_blocks_sse2, has_sse2},
#endif
#ifdef HAVE_AVX2_PATH
    {"avx2", read_blocks_avx2, has_avx2},
#endif
};

BlockReader pick_fastest()
{
    BlockReader fastest = paths[0].read;
    for (const BlockPath& path : paths)
        if (path.runs_here())
            fastest = path.read;
    return fastest;
}

} // namespace

std::span<const BlockPath> block_paths() { return paths; }

BlockReader fastest_block_reader()
{
    // Picked at the first call. Not a static initialised by a call, whose
    // guard is the C++ runtime's; two threads that raced here would only
    // both ask the CPU, and pick the same.
    static std::atomic<BlockReader> fastest{nullptr};
    BlockReader reader = fastest.load(std::memory_order_relaxed);
    if (reader == nullptr) {
        reader = pick_fastest();
        fastest.store(reader, std::memory_order_relaxed);
    }
    return reader;
}
