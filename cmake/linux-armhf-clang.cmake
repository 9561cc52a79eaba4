# 32-bit ARM Linux (hard float) with Debian's Clang, against the libraries
# of the GCC cross toolchain (g++-arm-linux-gnueabihf).
set(CROSS_COMPILER clang)
include(${CMAKE_CURRENT_LIST_DIR}/linux-armhf.cmake)
