# Read after CMake's rules for the compiler (CMAKE_USER_MAKE_RULES_OVERRIDE
# of zig.cmake). For a Mac, CMake would check the compiler with -Wl,-v,
# which Zig's linker refuses: the compiler's -v alone.
foreach(lang C CXX)
  set(CMAKE_${lang}_VERBOSE_FLAG "-v")
endforeach()
