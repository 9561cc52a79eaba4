#pragma once
// Which instruction-set paths this build holds: the one place that knows.
//
// SSE2 is part of every x86-64 CPU, and of the 32-bit x86 build, which is
// compiled for it; where it is there, the compiler may use it anywhere.
// AVX2 is not: its path is compiled for it in a file of its own and run
// only on a CPU that says it has it. (GCC for 64-bit Windows does not
// align the stack for a 32-byte register that it spills; that path keeps
// its vectors in registers, and its tests run there under Wine.)
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define HAVE_SSE2_PATH 1
#endif

#if defined(HAVE_SSE2_PATH) && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define HAVE_AVX2_PATH 1
#endif
