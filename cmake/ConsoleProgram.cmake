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

# One console program: <name>/main.cpp, and any further SOURCES of its
# own, over the LIBRARIES of common/ that it uses; installed with its man
# page, <name>.1 (on Windows, where there is no man, its package has a
# README instead).
function(console_program name)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "" "SOURCES;LIBRARIES")
  add_executable(${name} main.cpp ${program_SOURCES})
  target_link_libraries(${name} PRIVATE ${program_LIBRARIES})
  project_warnings(${name})
  program_linking(${name})
  if(WIN32)
    install(TARGETS ${name} RUNTIME DESTINATION .) # beside README.txt, as Windows users expect
  else()
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install_gzipped(${name}.1 ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endfunction()
