# Static 64-bit RISC-V Linux programs (musl, RV64GC), with the V path,
# taken where the kernel says that the CPU has V.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(PACKAGE_CPU riscv64)
set(ZIG_TARGET riscv64-linux-musl)
# The V path's file alone for V 1.0: Zig's CPU with V, and the same for
# its Clang's driver, from a file (zig-rv64gcv.cfg); either alone leaves
# V off.
set(RVV_COMPILE_OPTIONS -mcpu=baseline_rv64+v --config=${CMAKE_CURRENT_LIST_DIR}/zig-rv64gcv.cfg)
include(${CMAKE_CURRENT_LIST_DIR}/static-musl.cmake)
