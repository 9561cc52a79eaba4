# Packages: a .deb of the POSIX build, a .zip of each Windows build, a
# .tar.gz of each static Linux build, each with the licence.
set(CPACK_PACKAGE_VENDOR "consolenum")
set(CPACK_PACKAGE_CONTACT "consolenum developers <developers@consolenum.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exact console programs: triangle area, average, purchase check, odd divisors")
# The extended description, in lines short enough for Debian's tools.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Four small console programs. Each reads numbers from standard input,"
       "computes one result and prints it in an exact, fixed text form."
       "halfprod prints a triangle's area from its base and height, then waits"
       "for a key press; tallymean prints the average of whole numbers;"
       "pursecheck says whether an amount reaches the price of 10000; divwalk"
       "lists the odd divisors of a whole number and counts them.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)

# The licence's paragraphs, without its title and copyright line, for
# Debian's copyright file.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license)
string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" license "${license}")
string(REGEX REPLACE "\n+$" "" license "${license}")
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " LICENSE_PARAGRAPHS " ${license}")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  # Named by the CPU as Windows names it to its users (x86, x64, ARM64):
  # CMake's name for x64 is AMD64, as Windows tells it to programs.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "AMD64")
    set(CPACK_SYSTEM_NAME windows-x64)
  else()
    set(CPACK_SYSTEM_NAME windows-${CMAKE_SYSTEM_PROCESSOR})
  endif()
  # Beside the programs, with the line breaks that Notepad expects.
  foreach(text LICENSE packaging/README.txt)
    file(READ "${PROJECT_SOURCE_DIR}/${text}" content)
    string(REPLACE "\n" "\r\n" content "${content}")
    get_filename_component(name "${text}" NAME_WE)
    file(WRITE "${PROJECT_BINARY_DIR}/${name}.txt" "${content}")
    install(FILES "${PROJECT_BINARY_DIR}/${name}.txt" DESTINATION .)
  endforeach()
elseif(STATIC_PROGRAMS)
  # The folder consolenum-<version>-linux-<cpu>, to be unpacked anywhere:
  # bin/, share/man/man1/, a README that says how, and the licence.
  set(CPACK_GENERATOR TGZ)
  set(CPACK_SYSTEM_NAME linux-${PACKAGE_CPU})
  set(CPACK_STRIP_FILES OFF) # stripped as they are linked: this machine's strip does not know every CPU
  configure_file(packaging/README-linux.txt README @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/README" LICENSE DESTINATION .)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # Filled in by dpkg-shlibdeps when the package is made (CPackOptions).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(doc ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
  configure_file(packaging/copyright.in copyright @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/copyright" DESTINATION ${doc})
  install_gzipped(packaging/changelog ${doc})
endif()
# The installed folders 0755 whatever the umask (the files are 0644, the
# programs 0755, as install() sets them), in every package and with
# cmake --install; then each package's bytes fixed (PackageBytes.cmake).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/PackageBytes.cmake")
set(CPACK_SOURCE_FOLDER "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/CPackOptions.cmake")
include(CPack)
