# Static 64-bit ARM Linux programs (musl).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PACKAGE_CPU aarch64)
set(ZIG_TARGET aarch64-linux-musl)
include(${CMAKE_CURRENT_LIST_DIR}/static-musl.cmake)
