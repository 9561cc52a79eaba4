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
# usual run's start as cheap. The compiler's helpers come from its static
# libgcc: what the CPU has no instruction for, in every build type. On
# 32-bit x86 the 64-bit divisions (__udivdi3); on 32-bit ARM the
# divisions, 64-bit and 32-bit, since its CPU need have no divide
# (__aeabi_uldivmod, __aeabi_uidiv), and a 64-bit integer made a double
# (__aeabi_ul2d); on riscv64 the bit counts (__ctzdi2, __clzdi2). libc
# stays shared, so that its security updates reach them.
# Cross builds link everything statically (their toolchain files); the
# Windows builds are left as they are, except that Clang's optimised
# programs are linked stripped: Zig's link writes a debugger's database
# (a PDB) unless told to strip, and lld, linking for one, keeps every
# function of the libraries that it takes in (/DEBUG implies
# /OPT:NOREF): 120-170 KiB a program, where stripped it is 26-51 KiB.
#
# The static programs (STATIC_PROGRAMS, the toolchains of
# static-musl.cmake) get what a static program can have: static PIE, so
# that the kernel loads each at a random address, and the stack
# protections, and they are stripped as they are linked. Not RELRO: musl's
# static start fills the relocated data and leaves it writable, and so
# they are linked with -z norelro, without the GNU_RELRO header that would
# say otherwise. -fcf-protection (x86-64) marks their own code's branch
# targets, but Zig's start files, musl and its runtime carry no
# .note.gnu.property, so the linker gives the program none: neither IBT
# nor the shadow stack is turned on. Not _FORTIFY_SOURCE: musl has no
# checked functions.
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
    set(static_link LINKER:--gc-sections LINKER:-z,norelro
                    "$<$<AND:${optimised},$<BOOL:${HARDENING}>>:-static-pie>")
    target_link_options(${target} PRIVATE ${static_link} "$<${optimised}:-s>")
    # The same link with its symbols, <program>-unstripped beside the
    # program, made only when asked for (the target unstripped makes every
    # program's), for the checks that read which object each instruction
    # came from (scripts/check-armhf-baseline); nothing installs it.
    get_target_property(libraries ${target} LINK_LIBRARIES)
    add_executable(${target}-unstripped EXCLUDE_FROM_ALL $<TARGET_OBJECTS:${target}>)
    set_target_properties(${target}-unstripped PROPERTIES LINKER_LANGUAGE CXX)
    target_link_libraries(${target}-unstripped PRIVATE ${libraries})
    target_link_options(${target}-unstripped PRIVATE ${static_link})
    if(NOT TARGET unstripped)
      add_custom_target(unstripped)
    endif()
    add_dependencies(unstripped ${target}-unstripped)
  elseif(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_link_options(${target} PRIVATE "$<${optimised}:-s>")
  endif()
endfunction()
