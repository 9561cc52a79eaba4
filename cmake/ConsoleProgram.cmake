option(WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

function(project_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${WARNINGS_AS_ERRORS}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                           $<$<BOOL:${WARNINGS_AS_ERRORS}>:-Werror>)
  endif()
endfunction()

include(InstallGzipped)

# What goes into the programs throws nothing and asks no type its name:
# built without exceptions and run-time type information, it needs
# nothing of the C++ runtime (whose unwinder, demangler and string code
# would be most of each program), only the C library.
function(lean_code target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /EHs-c- /GR-)
  else()
    # And each function and datum in a section of its own, so that the
    # link keeps only those that a program uses (program_linking).
    target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti -ffunction-sections -fdata-sections)
  endif()
  if(STATIC_PROGRAMS)
    # Nor unwind tables, in the static programs: nothing unwinds them, and
    # on 32-bit ARM a table's personality routine would link the whole
    # unwinder (and the printf that it logs with) into every program.
    # Zig's compiler also keeps a constructor's complete-object copy apart
    # from its base-object one unless told, as Clang's ELF driver tells it,
    # that one may alias the other.
    target_compile_options(${target} PRIVATE -fno-unwind-tables -fno-asynchronous-unwind-tables
                           -Xclang -mconstructor-aliases)
  endif()
endfunction()

# One library of the programs' code: its SOURCES, built lean, and the
# libraries that it USES. Its headers are included by their path from
# INCLUDES_FROM, common/ by default: #include "streams/input.hpp".
function(project_library name)
  cmake_parse_arguments(PARSE_ARGV 1 library "" "INCLUDES_FROM" "SOURCES;USES")
  if(NOT library_INCLUDES_FROM)
    set(library_INCLUDES_FROM ${PROJECT_SOURCE_DIR}/common)
  endif()
  add_library(${name} STATIC ${library_SOURCES})
  target_link_libraries(${name} PUBLIC ${library_USES})
  target_include_directories(${name} PUBLIC ${library_INCLUDES_FROM})
  project_warnings(${name})
  lean_code(${name})
endfunction()

# One console program: <name>/main.cpp over the LIBRARIES that it uses;
# installed with its man page, <name>.1 (on Windows, where there is no
# man, its package has a README instead).
function(console_program name)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "" "LIBRARIES")
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${program_LIBRARIES})
  project_warnings(${name})
  lean_code(${name})
  program_linking(${name})
  if(WIN32)
    install(TARGETS ${name} RUNTIME DESTINATION .) # beside README.txt, as Windows users expect
  else()
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install_gzipped(${name}.1 ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endfunction()
