#pragma once
#include "reading/read_status.hpp"
#include "streams/input.hpp"

#include <string_view>

// Says why a number could not be read, as in "the base is not a number"
// or "the height is missing: the input ended", on standard error. True
// if it was read.
bool was_read(ReadStatus status, const Input& in, std::string_view what, std::string_view kind);
