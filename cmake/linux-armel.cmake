# 32-bit ARM Linux with soft floats (ARMv5TE, as Debian's armel port):
# no NEON path, floating point and division in the compiler's library.
set(CROSS_TRIPLET arm-linux-gnueabi)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
