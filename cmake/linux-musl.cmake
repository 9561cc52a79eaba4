# x86-64 Linux with musl, the C library of Alpine and of static builds:
# the programs as the static x86-64 package has them, and the tests, which
# this machine runs itself.
include(${CMAKE_CURRENT_LIST_DIR}/static-x86_64.cmake)
