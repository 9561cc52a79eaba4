# How a Linux cross build's programs run here, for CTest, test discovery
# and the tests that start the programs: under CROSS_EMULATOR (a list: the
# emulator and its options), qemu-user for the CPU unless the toolchain
# says that this machine runs them itself ("").
if(NOT DEFINED CROSS_EMULATOR)
  set(CROSS_EMULATOR /usr/bin/qemu-${CMAKE_SYSTEM_PROCESSOR}-static)
endif()
if(CROSS_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_EMULATOR})
endif()
