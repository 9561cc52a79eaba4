# Shared by the static Linux toolchains: Zig's musl and libc++ for
# ZIG_TARGET, each program one static, position-independent file that
# runs on every Linux of its CPU, old or new, with nothing installed
# (STATIC_PROGRAMS: see Hardening.cmake and Packaging.cmake; PACKAGE_CPU
# names the CPU in the package's name).
set(CMAKE_SYSTEM_NAME Linux)
set(STATIC_PROGRAMS ON)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/cross-emulator.cmake)
