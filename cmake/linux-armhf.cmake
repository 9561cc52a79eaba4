# 32-bit ARM Linux (hard float), as on a Raspberry Pi's 32-bit system:
# little-endian, 32-bit file offsets unless asked for 64, the plain paths.
set(CROSS_TRIPLET arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
