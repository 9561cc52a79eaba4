#pragma once
#include <string>

// Where the tests find a program, by its name: in the folder that
// PROGRAMS_DIR names in the environment (say a package's bin/, unpacked),
// or else where this build made it. A name that is no program's fails the
// test that asked for it.
std::string program_path(const std::string& name);
