# Static 32-bit ARM Linux programs (musl, hard float), for the CPU of
# Debian's armhf port: ARMv7-A, Thumb-2, VFPv3 with 16 registers and no
# NEON but in the NEON path, taken where the kernel says the CPU has it.
# (Zig's own default for the target would assume NEON everywhere.)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(PACKAGE_CPU armhf)
set(ZIG_TARGET arm-linux-musleabihf -mcpu=generic+v7a+vfp3d16-neon-d32)
# The NEON path's file alone for the first ARMv7-A CPU with NEON (Zig
# takes the last -mcpu; it has no -mfpu).
set(NEON_COMPILE_OPTIONS -mcpu=cortex_a8)
include(${CMAKE_CURRENT_LIST_DIR}/static-musl.cmake)
