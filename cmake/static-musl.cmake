# Shared by the static Linux toolchains: Zig's musl and libc++ for
# ZIG_TARGET, each program one static, position-independent file that
# runs on every Linux of its CPU, old or new, with nothing installed
# (STATIC_PROGRAMS: see Hardening.cmake and Packaging.cmake; PACKAGE_CPU
# names the CPU in the package's name).
set(CMAKE_SYSTEM_NAME Linux)
set(STATIC_PROGRAMS ON)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
if(NOT DEFINED CROSS_EMULATOR)
  set(CROSS_EMULATOR /usr/bin/qemu-${CMAKE_SYSTEM_PROCESSOR}-static)
endif()
if(CROSS_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_EMULATOR})
endif()
