#pragma once
#include "reading/read_status.hpp"
#include "streams/input.hpp"

// Skips white space up to the next character, reading more as needed.
// ReadStatus::ok when a character follows.
ReadStatus skip_space(Input& in);
