# 64-bit ARM Linux with Debian's Clang, against the libraries of the GCC
# cross toolchain (g++-aarch64-linux-gnu), as on an Apple silicon Mac or
# Android: Clang's NEON headers differ from GCC's.
set(CROSS_COMPILER clang)
include(${CMAKE_CURRENT_LIST_DIR}/linux-aarch64.cmake)
