#pragma once
// Which instruction-set paths this build holds: the one place that knows.
// Each path's file is compiled whole for its instructions, by the flags
// that the build gives it where the compiler takes them
// (blocks/CMakeLists.txt), and is taken only where the CPU has them
// (cpu_checks.hpp).
//
// Every x86 build holds the SSE2 and AVX2 paths. (GCC for 64-bit Windows
// does not align the stack for a spilled 32-byte register: the AVX2 path
// keeps its vectors in registers.)
#if defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2) ||                                                     \
    ((defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__))
#define HAVE_SSE2_PATH 1
#endif

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define HAVE_AVX2_PATH 1
#endif

// Where the build does not assume SSE2, cpuid is asked for it.
#if defined(HAVE_SSE2_PATH) && defined(__i386__) && !defined(__SSE2__)
#define ASK_FOR_SSE2 1
#endif

// Every ARM build with the hard-float ABI holds the NEON path: on aarch64
// always taken, on 32-bit ARM where the kernel says that the CPU has it.
// The path maps lanes to mask bits as a little-endian CPU lays out
// memory, as every Debian ARM port does; a big-endian ARM build has only
// the plain path.
#if (defined(__aarch64__) || (defined(__arm__) && defined(__ARM_PCS_VFP))) && defined(__GNUC__) &&                     \
    !defined(__ARM_BIG_ENDIAN)
#define HAVE_NEON_PATH 1
#endif

#if defined(HAVE_NEON_PATH) && defined(__arm__) && !defined(__ARM_NEON)
#define ASK_FOR_NEON 1
#endif

// Every s390x build holds the path for the z14's vectors (the vector
// facility and its first enhancements), taken on Linux where the kernel
// says that the CPU has both: Debian's baseline is the older z196.
#if defined(__s390x__) && defined(__GNUC__)
#define HAVE_VXE_PATH 1
#endif

// Every riscv64 build by Clang, which has V's intrinsics, holds the V
// path, taken where the kernel says that the CPU has V. (GCC 12 has no
// riscv_vector.h: its builds have the plain path alone.)
#if defined(__riscv) && __riscv_xlen == 64 && defined(__clang__) && __has_include(<riscv_vector.h>)
#define HAVE_RVV_PATH 1
#endif

#if defined(HAVE_RVV_PATH) && !defined(__riscv_vector)
#define ASK_FOR_RVV 1
#endif

// Every 64-bit little-endian POWER build holds the VSX path, always
// taken: it is compiled for POWER8, the least CPU of every such system
// (Debian's ppc64el baseline, and the ELFv2 ABI's), which no run-time
// check could refuse.
#if defined(__powerpc64__) && defined(__LITTLE_ENDIAN__) && defined(__GNUC__)
#define HAVE_VSX_PATH 1
#endif

// The block headers' functions have internal linkage: each file has
// copies of its own of any that the compiler does not inline, so that
// one made in a file compiled for more instructions (a path's) is never
// the one that another file calls, on a CPU that may lack them. (The
// linker keeps one copy of an inline function with external linkage for
// the whole program.) They are inlined into every caller where the
// compiler can.
#if defined(__GNUC__)
#define BLOCK_INLINE [[gnu::always_inline]] static inline
#else
#define BLOCK_INLINE static inline
#endif

// A path's reader: the walk over the blocks and the path's functions
// inlined into it, compiled for the reader's instructions.
#if defined(__GNUC__)
#define BLOCK_READER __attribute__((flatten))
#else
#define BLOCK_READER
#endif
