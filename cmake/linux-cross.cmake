# Shared by the Linux cross toolchains: Debian's cross compiler for
# CROSS_TRIPLET, linked statically so that the programs and tests run
# without the target's libraries, under qemu-user (cross-emulator.cmake).
#
# With CROSS_COMPILER clang, Debian's Clang for the triplet, with the GCC
# cross toolchain's headers, libraries and linker, and for 32-bit ARM the
# CPU of Debian's port (Clang's own default for the triplet is older).
set(CMAKE_SYSTEM_NAME Linux)
if(CROSS_COMPILER STREQUAL "clang")
  set(CMAKE_C_COMPILER clang)
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_C_COMPILER_TARGET ${CROSS_TRIPLET})
  set(CMAKE_CXX_COMPILER_TARGET ${CROSS_TRIPLET})
  if(CROSS_TRIPLET STREQUAL "arm-linux-gnueabihf")
    set(CMAKE_C_FLAGS_INIT "-march=armv7-a -mfpu=vfpv3-d16 -mthumb")
    set(CMAKE_CXX_FLAGS_INIT "-march=armv7-a -mfpu=vfpv3-d16 -mthumb")
  endif()
else()
  set(CMAKE_C_COMPILER ${CROSS_TRIPLET}-gcc)
  set(CMAKE_CXX_COMPILER ${CROSS_TRIPLET}-g++)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
include(${CMAKE_CURRENT_LIST_DIR}/cross-emulator.cmake)
