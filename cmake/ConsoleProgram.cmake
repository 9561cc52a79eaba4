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
endfunction()

# One console program: <name>/main.cpp, and any further SOURCES of its
# own, over the LIBRARIES of common/ that it uses; installed with its man
# page, <name>.1 (on Windows, where there is no man, its package has a
# README instead).
function(console_program name)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "" "SOURCES;LIBRARIES")
  add_executable(${name} main.cpp ${program_SOURCES})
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
