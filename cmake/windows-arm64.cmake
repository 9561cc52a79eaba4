# 64-bit ARM Windows, with Zig's mingw-w64 headers and libraries, linked
# statically as the other Windows builds are. Nothing here runs its
# programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ARM64)
set(ZIG_TARGET aarch64-windows-gnu)
set(PROGRAMS_RUN_ELSEWHERE ON)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
