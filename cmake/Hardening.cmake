# How the programs are built and linked on Linux.
#
# Optimised builds get the hardening that Debian's own packages get
# (dpkg-buildflags with hardening=+all): position-independent executables,
# -fstack-protector-strong, -D_FORTIFY_SOURCE=2, -z relro and -z now, and
# -fstack-clash-protection and -fcf-protection where the compiler has
# them. A packager's flags win: a protection that CMAKE_CXX_FLAGS or the
# linker flags already choose (on or off) is not given again after them.
#
# The programs run once per calculation, so starting them is most of a
# usual run: they need nothing of the C++ runtime (ConsoleProgram's
# lean_code) and link with --as-needed, so that they load nothing but
# libc, as a C program does; the C++ and math libraries that the compiler
# driver names are dropped. The compiler's helpers (a bit count that the
# CPU lacks, in a build without optimisation) come from its static
# libgcc, as in a C program, not from the shared one that C++ links
# first. libc stays shared, so that its security updates reach them.
#
# Cross builds for other CPUs link everything statically (their
# toolchain files) and the Windows builds are left as they are.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(LINUX_NATIVE_BUILD ON)
else()
  set(LINUX_NATIVE_BUILD OFF)
endif()

option(HARDENING "Optimised Linux builds: the hardening flags of Debian's packages" ${LINUX_NATIVE_BUILD})
set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)

if(HARDENING AND LINUX_NATIVE_BUILD AND NOT BUILD_FUZZERS)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(given_compile "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  set(given_link "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${config}}")

  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)

  if(NOT given_compile MATCHES "stack-protector")
    add_compile_options($<${optimised}:-fstack-protector-strong>)
  endif()
  if(NOT given_compile MATCHES "_FORTIFY_SOURCE")
    # -U first: some compilers define it already, and a second definition
    # would be a warning.
    add_compile_options($<${optimised}:-U_FORTIFY_SOURCE> $<${optimised}:-D_FORTIFY_SOURCE=2>)
  endif()
  foreach(flag stack-clash-protection cf-protection)
    string(MAKE_C_IDENTIFIER "HAVE_${flag}" have)
    check_cxx_compiler_flag(-f${flag} ${have})
    if(${have} AND NOT given_compile MATCHES "${flag}")
      add_compile_options($<${optimised}:-f${flag}>)
    endif()
  endforeach()
  if(NOT given_link MATCHES "relro")
    add_link_options($<${optimised}:LINKER:-z,relro>)
  endif()
  if(NOT given_link MATCHES "z,now|z now|-znow")
    add_link_options($<${optimised}:LINKER:-z,now>)
  endif()
endif()

# The link of one program: see above.
function(program_linking target)
  if(LINUX_NATIVE_BUILD AND NOT BUILD_FUZZERS)
    target_link_options(${target} PRIVATE -static-libgcc LINKER:--as-needed LINKER:--gc-sections)
  endif()
endfunction()
