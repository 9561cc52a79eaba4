# How the programs are built and linked on Linux.
#
# Optimised builds (Release, RelWithDebInfo, MinSizeRel) get the hardening
# that Debian's own packages get (dpkg-buildflags with hardening=+all). A
# packager who brings flags of their own builds with a build type of
# theirs (Debian's debhelper passes None) or with -DHARDENING=OFF, and
# gets only those.
#
# The programs need nothing of the C++ runtime (lean_code) and link with
# --as-needed: they load libc alone, as a C program does, which keeps a
# usual run's start as cheap. The compiler's helpers (a bit count that
# the CPU lacks, in a build without optimisation) come from its static
# libgcc. libc stays shared, so that its security updates reach them.
# Cross builds link everything statically (their toolchain files); the
# Windows builds are left as they are.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(LINUX_NATIVE_BUILD ON)
else()
  set(LINUX_NATIVE_BUILD OFF)
endif()

option(HARDENING "Optimised Linux builds: the hardening flags of Debian's packages" ${LINUX_NATIVE_BUILD})

if(HARDENING AND LINUX_NATIVE_BUILD AND NOT BUILD_FUZZERS)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # -U first: some compilers define _FORTIFY_SOURCE already, and a second
  # definition would be a warning.
  set(protections -fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  foreach(flag stack-clash-protection cf-protection)
    string(MAKE_C_IDENTIFIER "HAVE_${flag}" have)
    check_cxx_compiler_flag(-f${flag} ${have})
    if(${have})
      list(APPEND protections -f${flag})
    endif()
  endforeach()
  set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  add_compile_options("$<${optimised}:${protections}>")
  add_link_options("$<${optimised}:LINKER:-z,relro,-z,now>")
endif()

# The link of one program: see above.
function(program_linking target)
  if(LINUX_NATIVE_BUILD AND NOT BUILD_FUZZERS)
    target_link_options(${target} PRIVATE -static-libgcc LINKER:--as-needed LINKER:--gc-sections)
  endif()
endfunction()
