# 32-bit x86 Windows. SSE2 arithmetic, so that no x87 extended-precision
# rounding changes a result.
set(MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/windows-cross.cmake)
# Wine runs an x86 program only where the kernel runs 32-bit x86 programs.
# Elsewhere everything is built, and the tests are listed only when CTest
# runs, on a machine that runs them.
include(${CMAKE_CURRENT_LIST_DIR}/kernel-runs-i386.cmake)
kernel_runs_i386(runs_i386 "the tests are built, but neither listed nor run here")
if(NOT runs_i386)
  set(PROGRAMS_RUN_ELSEWHERE ON)
endif()
