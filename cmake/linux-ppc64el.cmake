# 64-bit POWER Linux, little-endian (POWER8 and later): the VSX path.
# Its programs run under qemu-user as on a POWER8, the least CPU of the
# port (qemu's default is a POWER9, whose instructions a POWER8 lacks).
set(CROSS_TRIPLET powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(CROSS_EMULATOR /usr/bin/qemu-ppc64le-static -cpu power8)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
