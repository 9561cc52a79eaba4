# 64-bit RISC-V Linux with Debian's Clang, against the libraries of the
# GCC cross toolchain (g++-riscv64-linux-gnu): Clang has V's intrinsics,
# which GCC 12 lacks, so that this build holds the V path. Its programs
# and tests run on a CPU with V (vectors of 128 bits, the least that V
# allows), where the path is taken.
set(CROSS_COMPILER clang)
set(CROSS_EMULATOR /usr/bin/qemu-riscv64-static -cpu rv64,v=true,vlen=128,vext_spec=v1.0)
include(${CMAKE_CURRENT_LIST_DIR}/linux-riscv64.cmake)
