# 32-bit ARM Linux (hard float), as on a Raspberry Pi's 32-bit system:
# little-endian, the NEON path where the kernel says the CPU has NEON and
# the plain one elsewhere, and file offsets of 32 bits unless a build asks
# for 64 (this one does, as every POSIX build here).
set(CROSS_TRIPLET arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
