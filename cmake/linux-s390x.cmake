# IBM Z Linux: big-endian.
set(CROSS_TRIPLET s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
# Run on qemu's max CPU, which has the z14's vectors: the suite runs the
# vxe path (CI asks its check of CPUs without them too).
set(CROSS_EMULATOR /usr/bin/qemu-s390x-static -cpu max)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
