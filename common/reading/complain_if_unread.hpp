#pragma once
#include "reading/read_status.hpp"
#include "streams/input.hpp"

#include <string_view>

// Where a number could not be read, says why on standard error, as in
// "the base is not a number" or "the height is missing: the input ended",
// and returns true; returns false where it was read.
bool complain_if_unread(ReadStatus status, const Input& in, std::string_view what, std::string_view kind);
