/*
 * Tables the block readers built in, each with a test of whether this CPU can run it, and picks
 * one of them once per process.
 */
#include "block_readers.hpp"

#include "cpu_paths.hpp"

#ifdef HAVE_AVX2_PATH
#include <cpuid.h>
#endif

namespace {

bool always() { return true; }

#ifdef HAVE_AVX2_PATH
bool has_avx2()
{
    __builtin_cpu_init();
    unsigned eax, ebx, ecx, edx; // lzcnt is not among what every compiler's builtin knows
    // __get_cpuid returns 0 when the CPU lacks this leaf, and ecx is then not looked at.
    bool lzcnt = __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) && (ecx & bit_LZCNT) != 0;
    return lzcnt && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}
#endif

// Order matters: pick_fastest() keeps the last entry that runs, so faster paths go further down,
// and plain, which always runs, comes first as the fallback.
constexpr BlockPath paths[] = {
    {"plain", read_blocks_plain, always},
#ifdef HAVE_SSE2_PATH
    {"sse2", read_blocks_sse2, always},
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
    static const BlockReader fastest = pick_fastest();
    return fastest;
}
