# IBM Z Linux (big-endian) with Debian's Clang, against the libraries of
# the GCC cross toolchain (g++-s390x-linux-gnu): Clang's vecintrin.h
# differs from GCC's, and the vxe path works round a miscompile of
# Clang's. Its suite runs on qemu's max CPU, as the GCC build's does.
set(CROSS_COMPILER clang)
include(${CMAKE_CURRENT_LIST_DIR}/linux-s390x.cmake)
