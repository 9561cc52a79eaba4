# macOS on Apple silicon, compiled and linked against macOS's own headers
# and libc++, as Zig carries them (macOS 11 and later). Nothing here runs
# its programs.
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR arm64)
set(ZIG_TARGET aarch64-macos.11.0)
set(PROGRAMS_RUN_ELSEWHERE ON)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
