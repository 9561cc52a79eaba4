#pragma once
// The instruction sets of the block paths, and which of them this build
// holds: the one list that the build (blocks/CMakeLists.txt), the readers
// (readers.hpp, readers.cpp), the bench (bench/instructions_per_byte.py)
// and the tests read. Each set's path is its kernel file, <name>.cpp,
// compiled whole for its instructions by the flags that the build gives
// it where the compiler takes them, and taken only where its check
// (cpu_checks.hpp) says that the CPU has them.
//
// A row of INSTRUCTION_SETS, one line each (CMake reads them from this
// file): the set's name, which names its file; what the bench calls it;
// the flags that compile its file; the macros by which the compiler says
// that it takes them; where given, the header of its intrinsics and an
// expression that uses one, which the compiler must take too (a compiler
// may take the flags and define the macros, and lack the header or the
// instructions); the qemu-user CPU families whose builds may hold it,
// and the qemu CPU model on which the bench counts it.
// clang-format off
#define INSTRUCTION_SETS(SET) \
    SET(sse2, "SSE2", "-msse2", "__SSE2__", "", "", "x86_64 i386", "Nehalem") \
    SET(avx2, "AVX2", "-mavx2 -mbmi -mbmi2 -mlzcnt -mpopcnt", "__AVX2__ __BMI__ __BMI2__ __LZCNT__ __POPCNT__", "", "", "x86_64 i386", "Haswell-noTSX,-pcid,-x2apic,-tsc-deadline,-invpcid") \
    SET(neon, "NEON", "-mfpu=neon", "__ARM_NEON", "", "", "aarch64 arm", "") \
    SET(vxe, "z14 vectors", "-march=z14 -mzvector -mno-htm", "__VEC__ __ARCH__", "vecintrin.h", "vec_extract(vec_bperm_u128(vec_splats(static_cast<unsigned char>(argc)), vec_splats(static_cast<unsigned char>(0))), 0)", "s390x", "max") \
    SET(rvv, "V", "-march=rv64gcv", "__riscv_vector", "reading/blocks/rvv_intrinsics.hpp", "RVV(vcpop_m_b2)(RVV(vmclr_m_b2)(64), 64)", "riscv64", "rv64,v=true,vlen=128,vext_spec=v1.0") \
    SET(vsx, "VSX", "-mcpu=power8 -mno-htm", "__VSX__ __POWER8_VECTOR__", "altivec.h", "vec_extract(vec_gb(vec_splats(static_cast<unsigned char>(argc))), 0)", "ppc64le", "power8")
// clang-format on
// (GCC 12 takes -march=rv64gcv and says that it has V, but has no
// riscv_vector.h; Clang names V's intrinsics two ways, which its header
// says as one.)

// Which of them this build holds, and each one's check: for each set
// held, HAVE_<NAME>_PATH, and a row <NAME>_HELD(X) of HELD_INSTRUCTION_SETS,
// X(name, whether this CPU runs it). The checks read what the CPU reports
// (readers.cpp): cpuid and xgetbv where ASK_CPUID is defined, the
// kernel's AT_HWCAP where ASK_THE_KERNEL is.

// Every x86 build holds the SSE2 and AVX2 paths. Where the build does not
// assume SSE2 (Debian's i386 compiler makes code for the Pentium III and
// older), cpuid is asked for it; every x86-64 CPU has it. (GCC for 64-bit
// Windows does not align the stack for a spilled 32-byte register: the
// AVX2 path keeps its vectors in registers.)
#if defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2) ||                                                     \
    ((defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__))
#define HAVE_SSE2_PATH 1
#if defined(__i386__) && !defined(__SSE2__)
#define SSE2_HELD(X) X(sse2, sse2_usable(x86_report()))
#define ASK_CPUID 1
#else
#define SSE2_HELD(X) X(sse2, true)
#endif
#else
#define SSE2_HELD(X)
#endif

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define HAVE_AVX2_PATH 1
#define AVX2_HELD(X) X(avx2, avx2_usable(x86_report()))
#define ASK_CPUID 1
#else
#define AVX2_HELD(X)
#endif

// Every ARM build with the hard-float ABI holds the NEON path: on aarch64
// always taken, on 32-bit ARM where the kernel says that the CPU has it.
// The path maps lanes to mask bits as a little-endian CPU lays out
// memory, as every Debian ARM port does; a big-endian ARM build has only
// the plain path.
#if (defined(__aarch64__) || (defined(__arm__) && defined(__ARM_PCS_VFP))) && defined(__GNUC__) &&                     \
    !defined(__ARM_BIG_ENDIAN)
#define HAVE_NEON_PATH 1
#if defined(__arm__) && !defined(__ARM_NEON)
#define NEON_HELD(X) X(neon, neon_usable(hwcap()))
#define ASK_THE_KERNEL 1
#else
#define NEON_HELD(X) X(neon, true)
#endif
#else
#define NEON_HELD(X)
#endif

// Every s390x build holds the path for the z14's vectors (the vector
// facility and its first enhancements), taken on Linux where the kernel
// says that the CPU has both: Debian's baseline is the older z196.
#if defined(__s390x__) && defined(__GNUC__)
#define HAVE_VXE_PATH 1
#define VXE_HELD(X) X(vxe, vxe_usable(hwcap()))
#define ASK_THE_KERNEL 1
#else
#define VXE_HELD(X)
#endif

// Every riscv64 build by Clang, which has V's intrinsics, holds the V
// path, taken where the kernel says that the CPU has V. (GCC 12 has no
// riscv_vector.h: its builds have the plain path alone.)
#if defined(__riscv) && __riscv_xlen == 64 && defined(__clang__) && __has_include(<riscv_vector.h>)
#define HAVE_RVV_PATH 1
#if !defined(__riscv_vector)
#define RVV_HELD(X) X(rvv, rvv_usable(hwcap()))
#define ASK_THE_KERNEL 1
#else
#define RVV_HELD(X) X(rvv, true) // a build for CPUs with V alone
#endif
#else
#define RVV_HELD(X)
#endif

// Every 64-bit little-endian POWER build holds the VSX path, always
// taken: it is compiled for POWER8, the least CPU of every such system
// (Debian's ppc64el baseline, and the ELFv2 ABI's), which no run-time
// check could refuse.
#if defined(__powerpc64__) && defined(__LITTLE_ENDIAN__) && defined(__GNUC__)
#define HAVE_VSX_PATH 1
#define VSX_HELD(X) X(vsx, true)
#else
#define VSX_HELD(X)
#endif

// The paths that the build holds, the fastest last.
#define HELD_INSTRUCTION_SETS(X) SSE2_HELD(X) AVX2_HELD(X) NEON_HELD(X) VXE_HELD(X) RVV_HELD(X) VSX_HELD(X)

// The block headers' functions have internal linkage: each file has
// copies of its own of any that the compiler does not inline, so that
// one made in a file compiled for more instructions (a path's) is never
// the one that another file calls, on a CPU that may lack them. (The
// linker keeps one copy of an inline function with external linkage for
// the whole program.) They are inlined into every caller where the
// compiler can. A path's reader (BLOCK_READER) is the walk over the
// blocks and the path's functions inlined into it, compiled for the
// reader's instructions. A lambda that the headers' functions call more
// than once is always inlined too (BLOCK_INLINE_LAMBDA, after its
// parameters), which flattening alone does not ensure.
#if defined(__GNUC__)
#define BLOCK_INLINE [[gnu::always_inline]] static inline
#define BLOCK_INLINE_LAMBDA __attribute__((always_inline))
#define BLOCK_READER __attribute__((flatten))
#else
#define BLOCK_INLINE static inline
#define BLOCK_INLINE_LAMBDA
#define BLOCK_READER
#endif
