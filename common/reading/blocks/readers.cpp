#include "reading/blocks/readers.hpp"

#include "reading/blocks/cpu_paths.hpp"

#include "reading/blocks/cpu_checks.hpp"

#include <atomic>
#include <cstdint>
#include <type_traits>

#if defined(ASK_CPUID)
#include <cpuid.h>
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

#if defined(ASK_CPUID)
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

// A path's walk, on an input: it reads from the cursor, and takes what
// it read. (Here, compiled for any CPU, rather than in the path's file.)
template <const BlockWalk& blocks>
std::size_t read_by(Input& in, std::int32_t* values, std::size_t wanted)
{
    BlocksRead read = blocks.walk(in.cursor(), in.limit(), values, values + wanted);
    in.take(read.end);
    return static_cast<std::size_t>(read.values_end - values);
}

template <const BlockSums& sums>
std::size_t add_by(Input& in, std::size_t wanted, std::int64_t& total)
{
    BlocksAdded added = sums(in.cursor(), in.limit(), wanted);
    in.take(added.end);
    total += added.total;
    return added.added;
}

// Each path that the build holds (cpu_paths.hpp), and whether this CPU
// runs it, by its check.
#define PATH_OF(name, runs_here) {#name, read_by<name##_blocks>, [] { return runs_here; }, &name##_blocks},

#define ADDING_OF(name, runs_here) {#name, add_by<name##_block_sums>, [] { return runs_here; }, &name##_block_sums},

constexpr BlockPath paths[] = {{"plain", read_by<plain_blocks>, always, &plain_blocks}, HELD_INSTRUCTION_SETS(PATH_OF)};
constexpr BlockAdding adders[] = {{"plain", add_by<plain_block_sums>, always, &plain_block_sums},
                                  HELD_INSTRUCTION_SETS(ADDING_OF)};

// The last of a table's paths that runs here, picked at the first call.
// Not a static initialised by a call, whose guard is the C++ runtime's;
// two threads that raced here would only both ask the CPU, and pick the
// same.
template <const auto& table>
const auto& fastest_of()
{
    using Path = std::remove_cvref_t<decltype(table[0])>;
    static std::atomic<const Path*> fastest{nullptr};
    const Path* path = fastest.load(std::memory_order_relaxed);
    if (path == nullptr) {
        path = &table[0]; // the plain path, which every CPU runs
        for (const Path& each : table)
            if (each.runs_here())
                path = &each;
        fastest.store(path, std::memory_order_relaxed);
    }
    return *path;
}

} // namespace

std::span<const BlockPath> block_paths() { return paths; }

std::span<const BlockAdding> block_adders() { return adders; }

std::size_t read_blocks_plain(Input& in, std::int32_t* values, std::size_t wanted)
{
    return read_by<plain_blocks>(in, values, wanted);
}

std::size_t add_blocks_plain(Input& in, std::size_t wanted, std::int64_t& total)
{
    return add_by<plain_block_sums>(in, wanted, total);
}

BlockReader fastest_block_reader() { return fastest_of<paths>().read; }

BlockAdder fastest_block_adder() { return fastest_of<adders>().add; }
