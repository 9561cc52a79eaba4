#pragma once
#include "streams/output.hpp"

#include <string_view>

// The program's name, which begins every message on standard error.
extern std::string_view program_name;

// Writes "<program>: <parts...>" and a line break to standard error.
void complain(std::string_view what, std::string_view more = {}, std::string_view rest = {});

// Writes out what is left of the output; the exit status: 0, or 1 after
// saying "write error: <reason>" if the output did not reach its place.
int finish(Output& out, int status = 0);
