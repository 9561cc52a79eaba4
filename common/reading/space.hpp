#pragma once
#include "reading/read_status.hpp"
#include "streams/input.hpp"

// The six white-space characters of C: blank, \t, \n, \v, \f and \r.
inline bool is_space(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') < 5; }

inline bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Skips white space up to the next character, reading more as needed.
// ReadStatus::ok when a character follows.
ReadStatus skip_space(Input& in);
