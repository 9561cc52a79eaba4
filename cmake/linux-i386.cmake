# 32-bit x86 Linux, as Debian's i686 compiler builds it: i686 code, no
# SSE2 but in the block paths that check for it at run time. An x86-64
# kernel with IA32 emulation runs these programs itself: no emulator.
# Where the kernel runs none, the tests, test discovery and the programs
# that they start run under qemu-user, on its most capable CPU, so that
# every block path that this build holds is taken as on the x86-64 CPU
# beneath it.
set(CROSS_TRIPLET i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/kernel-runs-i386.cmake)
kernel_runs_i386(runs_i386 "the tests run under qemu-i386")
if(runs_i386)
  set(CROSS_EMULATOR "")
else()
  set(CROSS_EMULATOR /usr/bin/qemu-i386-static -cpu max)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
