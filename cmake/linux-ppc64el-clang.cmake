# 64-bit POWER Linux, little-endian, with Debian's Clang, against the
# libraries of the GCC cross toolchain (g++-powerpc64le-linux-gnu): Clang's
# altivec.h differs from GCC's.
set(CROSS_COMPILER clang)
include(${CMAKE_CURRENT_LIST_DIR}/linux-ppc64el.cmake)
