# 64-bit RISC-V Linux (RV64GC): little-endian. GCC 12 has no intrinsics
# of V (riscv_vector.h): this build holds the plain paths alone, and its
# tests run on a CPU without V (qemu's default).
set(CROSS_TRIPLET riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
