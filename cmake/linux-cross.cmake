# Shared by the Linux cross toolchains: Debian's cross compiler for
# CROSS_TRIPLET, linked statically so that the programs and tests run
# without the target's libraries, and run by CTest, by test discovery and
# by the tests that start the programs under CROSS_EMULATOR (qemu-user for
# the CPU, unless the toolchain says that this machine runs its programs
# itself).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
if(NOT DEFINED CROSS_EMULATOR)
  set(CROSS_EMULATOR /usr/bin/qemu-${CMAKE_SYSTEM_PROCESSOR}-static)
endif()
if(CROSS_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_EMULATOR})
endif()
