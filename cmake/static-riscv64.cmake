# Static 64-bit RISC-V Linux programs (musl, RV64GC).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(PACKAGE_CPU riscv64)
set(ZIG_TARGET riscv64-linux-musl)
include(${CMAKE_CURRENT_LIST_DIR}/static-musl.cmake)
