# x86-64 Linux with musl, the C library of Alpine and of static builds:
# Zig's musl and libc++, linked statically. This machine runs the
# programs itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZIG_TARGET x86_64-linux-musl)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
