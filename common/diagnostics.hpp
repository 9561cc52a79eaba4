#pragma once
#include "output.hpp"
#include "read_status.hpp"

#include <string_view>

class Input;

// The program's name, which begins every message on standard error.
extern std::string_view program_name;

// Writes "<program>: <parts...>" and a line break to standard error.
void complain(std::string_view what, std::string_view more = {}, std::string_view rest = {});

// Says why a number could not be read, as in "the base is not a number"
// or "the height is missing: the input ended". True if it was read.
bool was_read(ReadStatus status, const Input& in, std::string_view what, std::string_view kind);

// Writes out what is left of the output; the exit status: 0, or 1 after
// saying "write error: <reason>" if the output did not reach its place.
int finish(Output& out, int status = 0);
