/*
 * Maps a program's name to the path the tests start, with the table of built programs as the list
 * of valid names.
 */
#include "program_paths.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct BuiltProgram {
    const char* name;
    const char* path;
};

// Each program that this build makes, and where (written by CMake).
constexpr BuiltProgram built[] = {
#include "built_programs.inc"
};

} // namespace

std::string program_path(const std::string& name)
{
    for (const BuiltProgram& program : built) {
        if (name != program.name)
            continue;
        // Asked only after the name has matched, so an unknown name fails even with a folder
        // given; an empty value counts as unset.
        const char* folder = std::getenv("PROGRAMS_DIR");
        if (folder == nullptr || *folder == '\0')
            return program.path;
#ifdef _WIN32
        return std::string(folder) + "/" + name + ".exe";
#else
        return std::string(folder) + "/" + name;
#endif
    }
    ADD_FAILURE() << "no program is called " << name;
    return "";
}
