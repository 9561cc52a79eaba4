# 64-bit ARM Linux: little-endian, the NEON path (every aarch64 CPU has NEON).
set(CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
