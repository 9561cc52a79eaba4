# 64-bit POWER Linux, little-endian (POWER8 and later): the plain paths.
set(CROSS_TRIPLET powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
