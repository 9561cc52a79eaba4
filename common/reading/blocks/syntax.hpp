#pragma once

// The characters of a whole number's text as "%d" reads it: white space
// skipped (C's six: blank, \t, \n, \v, \f, \r), then an optional sign,
// then decimal digits. Said here once; the general reader (read_whole),
// skip_space() and every block path's byte classes must agree with it.
inline bool is_space(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') < 5; }

inline bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

inline bool is_sign(char c) { return c == '-' || c == '+'; }
