# 32-bit x86 Linux, as Debian's i386 compiler builds it: i686 code, no
# SSE2 but in the block paths that check for it at run time. An x86-64
# kernel runs these programs itself: no emulator.
set(CROSS_TRIPLET i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CROSS_EMULATOR "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
