# x64 Windows with Zig's Clang and its mingw-w64 headers and libraries,
# as MSYS2's CLANG64 and LLVM's own Windows builds compile; linked
# statically as the GCC Windows builds are. Tests and test discovery run
# the .exe files under Wine, as theirs do.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(ZIG_TARGET x86_64-windows-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
