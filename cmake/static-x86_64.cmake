# Static x86-64 Linux programs (musl). This machine runs them itself.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PACKAGE_CPU x86_64)
set(ZIG_TARGET x86_64-linux-musl)
set(CROSS_EMULATOR "")
include(${CMAKE_CURRENT_LIST_DIR}/static-musl.cmake)
