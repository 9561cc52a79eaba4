# Static 32-bit ARM Linux programs (musl, hard float), for the CPU of
# Debian's armhf port: ARMv7-A, Thumb-2, VFPv3 with 16 double registers,
# no NEON and no hardware divide, but in the NEON path, taken where the
# kernel says the CPU has it. (Zig's own default for the target would
# assume NEON everywhere.)
#
# The CPU is ARMv7-A's parts, not its name: LLVM's armv7-a feature (Zig's
# v7a) brings NEON with it, and Zig hands its own code generator, which
# compiles its runtime (compiler_rt: __aeabi_ul2d and the like), every
# feature in the order of their names, so that a -neon or -d32 given
# beside v7a comes before the +armv7-a that turns them back on (the C++
# compiler is not fooled, and the ELF attributes said VFPv3-D16 all the
# same). vfp3d16 alone, too: vfp3 is the version with 32 registers.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(PACKAGE_CPU armhf)
set(ZIG_TARGET arm-linux-musleabihf -mcpu=generic+has_v7+aclass+db+dsp+perfmon+vfp3d16)
# The NEON path's file alone for the first ARMv7-A CPU with NEON (Zig
# takes the last -mcpu; it has no -mfpu).
set(NEON_COMPILE_OPTIONS -mcpu=cortex_a8)
include(${CMAKE_CURRENT_LIST_DIR}/static-musl.cmake)
