#pragma once
// Which instruction-set paths this build holds: the one place that knows.
//
// Every x86 build holds the SSE2 and AVX2 paths, each compiled for its
// instructions in a file of its own and taken only where cpuid says that
// the CPU has them (readers.cpp). SSE2 is part of every x86-64 CPU, but
// not of every 32-bit one: Debian's i386 compiler makes i686 code without
// it, so there sse2.cpp alone is compiled with -msse2. The AVX2 functions
// carry their target in an attribute. (GCC for 64-bit Windows does not
// align the stack for a 32-byte register that it spills; that path keeps
// its vectors in registers, and its tests run there under Wine.)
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

// The functions of the block headers that those paths call are inlined
// into every caller, so that no out-of-line copy of one is made in a file
// compiled for more instructions: the linker keeps one copy of an inline
// function for the whole program, and that one could then run on a CPU
// that lacks them.
#if defined(__GNUC__)
#define BLOCK_INLINE [[gnu::always_inline]] inline
#else
#define BLOCK_INLINE inline
#endif
