#include "reading/blocks/readers.hpp"

#include "reading/blocks/cpu_paths.hpp"

#include "reading/blocks/cpu_checks.hpp"

#include <atomic>
#include <cstdint>

#if defined(HAVE_AVX2_PATH) || defined(ASK_FOR_SSE2)
#include <cpuid.h>
#endif
#if defined(ASK_FOR_NEON) || defined(HAVE_VXE_PATH) || defined(ASK_FOR_RVV)
#define ASK_THE_KERNEL 1
#endif
#if defined(ASK_THE_KERNEL) && defined(__linux__)
#include <sys/auxv.h>
#endif

namespace {

bool always() { return true; }

// The reports that the checks of cpu_checks.hpp decide on, read when a
// path is first picked. (The compiler's __builtin_cpu_supports would link
// a constructor that asks at every start, in programs that never read a
// block too.)

#if defined(HAVE_AVX2_PATH) || defined(ASK_FOR_SSE2)
X86Report x86_report()
{
    X86Report r = {};
    unsigned eax, ebx, ecx, edx;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        r.leaf1_ecx = ecx;
        r.leaf1_edx = edx;
    }
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx))
        r.leaf7_ebx = ebx;
    if (__get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx))
        r.extended1_ecx = ecx;
    if ((r.leaf1_ecx & x86_bits::osxsave) != 0) { // else xgetbv is an invalid instruction
        unsigned low, high;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        r.xcr0 = std::uint64_t{high} << 32 | low;
    }
    return r;
}
#endif

#if defined(ASK_THE_KERNEL)
// The kernel's word of what the CPU has (AT_HWCAP), whose bits each CPU
// family numbers its own way.
unsigned long hwcap()
{
#if defined(__linux__)
    return getauxval(AT_HWCAP);
#else
    return 0; // not asked here: the plain path
#endif
}
#endif

#if defined(ASK_FOR_SSE2)
// Debian's i386 compiler makes code for CPUs without SSE2 (the Pentium
// III and older).
bool has_sse2() { return sse2_usable(x86_report()); }
#elif defined(HAVE_SSE2_PATH)
bool has_sse2() { return true; } // part of every x86-64 CPU
#endif

#ifdef HAVE_AVX2_PATH
bool has_avx2() { return avx2_usable(x86_report()); }
#endif

// The NEON path reads lanes as a little-endian CPU lays out memory: built
// only for little-endian ARM (cpu_paths.hpp), as every Debian ARM port is.
#if defined(ASK_FOR_NEON)
bool has_neon() { return neon_usable(hwcap()); }
#elif defined(HAVE_NEON_PATH)
bool has_neon() { return true; } // part of every aarch64 CPU
#endif

// The z14's vectors, where the kernel says that the CPU has them.
#if defined(HAVE_VXE_PATH)
bool has_vxe() { return vxe_usable(hwcap()); }
#endif

#if defined(ASK_FOR_RVV)
bool has_rvv() { return rvv_usable(hwcap()); }
#elif defined(HAVE_RVV_PATH)
bool has_rvv() { return true; }  // a build for CPUs with V alone
#endif

// A path's walk, on an input: it reads from the cursor, and takes what
// it read. (Here, compiled for any CPU, rather than in the path's file.)
template <const BlockWalk& blocks>
std::size_t read_by(Input& in, std::int32_t* values, std::size_t wanted)
{
    BlocksRead read = blocks.walk(in.cursor(), in.limit(), values, values + wanted);
    in.take(read.end);
    return static_cast<std::size_t>(read.values_end - values);
}

constexpr BlockPath paths[] = {
    {"plain", read_by<plain_blocks>, always, &plain_blocks},
#ifdef HAVE_SSE2_PATH
    {"sse2", read_by<sse2_blocks>, has_sse2, &sse2_blocks},
#endif
#ifdef HAVE_AVX2_PATH
    {"avx2", read_by<avx2_blocks>, has_avx2, &avx2_blocks},
#endif
#ifdef HAVE_NEON_PATH
    {"neon", read_by<neon_blocks>, has_neon, &neon_blocks},
#endif
#ifdef HAVE_VXE_PATH
    {"vxe", read_by<vxe_blocks>, has_vxe, &vxe_blocks},
#endif
#ifdef HAVE_RVV_PATH
    {"rvv", read_by<rvv_blocks>, has_rvv, &rvv_blocks},
#endif
#ifdef HAVE_VSX_PATH
    {"vsx", read_by<vsx_blocks>, always, &vsx_blocks}, // every 64-bit little-endian POWER CPU: cpu_paths.hpp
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

std::size_t read_blocks_plain(Input& in, std::int32_t* values, std::size_t wanted)
{
    return read_by<plain_blocks>(in, values, wanted);
}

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
