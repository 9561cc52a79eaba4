# Installs a text file gzip-compressed, as Debian wants man pages and
# changelogs: `gzip -9n`, so that the archive holds no name or time and
# two builds give the same bytes. Without gzip the file goes in as it is.
find_program(GZIP gzip)

function(install_gzipped source destination)
  get_filename_component(name ${source} NAME)
  if(NOT GZIP)
    install(FILES ${source} DESTINATION ${destination})
    return()
  endif()
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(OUTPUT ${copy}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${copy}
                     COMMAND ${GZIP} -9nf ${copy}
                     DEPENDS ${source}
                     VERBATIM)
  add_custom_target(gzip-${name} ALL DEPENDS ${copy}.gz)
  install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()
