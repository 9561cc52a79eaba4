# Read by cpack as it makes each package (CPACK_PROJECT_CONFIG_FILE).

# The same commit always gives the same package bytes: every time stamp in
# a package is the time of the last commit, unless SOURCE_DATE_EPOCH sets
# one (out of a git checkout, the changelog's time).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(GIT_FOR_PACKAGE git)
  if(GIT_FOR_PACKAGE)
    execute_process(COMMAND ${GIT_FOR_PACKAGE} -C "${CPACK_SOURCE_FOLDER}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    file(TIMESTAMP "${CPACK_SOURCE_FOLDER}/packaging/changelog" epoch "%s" UTC)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()

# A .deb says what it needs, or is not made: without dpkg-shlibdeps it
# would come out with no Depends line and fail to start where its
# libraries are missing (and cpack finds the programs with file).
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
  find_program(FILE_COMMAND file)
  if(NOT DPKG_SHLIBDEPS OR NOT FILE_COMMAND)
    message(FATAL_ERROR "dpkg-shlibdeps and file are needed to find the package's dependencies: "
                        "apt-get install dpkg-dev file")
  endif()
endif()
