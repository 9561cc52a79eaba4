# How the programs are built and linked on Linux.
#
# Optimised builds (Release, RelWithDebInfo, MinSizeRel) get the hardening
# that Debian's own packages get (dpkg-buildflags with hardening=+all). A
# packager who brings flags of their own builds with a build type of
# theirs (Debian's debhelper passes None) and gets only those, beside
# position-independent code and the link below that keeps every build
# lean; or with -DHARDENING=OFF, which leaves out position independence
# too.
#
# The programs need nothing of the C++ runtime (lean_code) and link with
# --as-needed: they load libc alone, as a C program does, which keeps a
# usual run's start as cheap. The compiler's helpers (a bit count that
# the CPU lacks, in a build without optimisation) come from its static
# libgcc. libc stays shared, so that its security updates reach them.
# Cross builds link everything statically (their toolchain files); the
# Windows builds are left as they are.
#
# The static programs (STATIC_PROGRAMS, the toolchains of
# static-musl.cmake) get what a static program can have: static PIE, so
# that the kernel loads each at a random address, and the stack
# protections, and they are stripped as they are linked. Not RELRO: musl's
# static start fills the relocated data and leaves it writable. Not
# _FORTIFY_SOURCE: musl has no checked functions.
include(CheckCXXSourceCompiles)
include(CheckPIESupported)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(LINUX_NATIVE_BUILD ON)
else()
  set(LINUX_NATIVE_BUILD OFF)
endif()

if(LINUX_NATIVE_BUILD OR STATIC_PROGRAMS)
  set(hardened_by_default ON)
else()
  set(hardened_by_default OFF)
endif()
option(HARDENING "Optimised Linux builds: the hardening flags of Debian's packages" ${hardened_by_default})

set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
if(HARDENING AND hardened_by_default AND NOT BUILD_FUZZERS)
  # Position-independent code in every build type, as Debian's compiler
  # makes it by default; the protections in the optimised ones.
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  set(protections -fstack-protector-strong)
  # Each where the compiler has it for this CPU (Clang only warns of one
  # that it ignores, such as stack clash protection on 32-bit ARM).
  foreach(flag stack-clash-protection cf-protection)
    string(MAKE_C_IDENTIFIER "HAVE_${flag}" have)
    set(CMAKE_REQUIRED_FLAGS -f${flag})
    check_cxx_source_compiles("int main() { return 0; }" ${have} FAIL_REGEX "argument unused|unrecognized|not supported")
    unset(CMAKE_REQUIRED_FLAGS)
    if(${have})
      list(APPEND protections -f${flag})
    endif()
  endforeach()
  if(LINUX_NATIVE_BUILD)
    # -U first: some compilers define _FORTIFY_SOURCE already, and a
    # second definition would be a warning.
    list(APPEND protections -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    add_link_options("$<${optimised}:LINKER:-z,relro,-z,now>")
  endif()
  add_compile_options("$<${optimised}:${protections}>")
endif()

# The link of one program: see above.
function(program_linking target)
  if(BUILD_FUZZERS)
    return()
  endif()
  if(LINUX_NATIVE_BUILD)
    target_link_options(${target} PRIVATE -static-libgcc LINKER:--as-needed LINKER:--gc-sections)
  elseif(STATIC_PROGRAMS)
    target_link_options(${target} PRIVATE LINKER:--gc-sections "$<${optimised}:-s>"
                        "$<$<AND:${optimised},$<BOOL:${HARDENING}>>:-static-pie>")
  endif()
endfunction()
