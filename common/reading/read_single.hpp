#pragma once
#include "reading/read_status.hpp"
#include "streams/input.hpp"

#include <cstddef>

// The most characters one single-precision number takes; the rest stays
// in the input for the next read.
inline constexpr std::size_t single_text_limit = 349;

// Reads a single-precision number as "%f" does: white space skipped, an
// optional sign, digits with an optional decimal point (at least one
// digit), and after a digit an optional exponent: e or E, an optional
// sign, digits. No inf, nan or hexadecimal forms. An e (and its sign)
// not followed by digits is taken with the number, as "%f" takes it,
// but adds nothing to its value.
//
// The decimal value is rounded to the nearest float, ties to even. Beyond
// the range it reads as an infinity of its sign, below the normal range
// as a subnormal, and under half the smallest subnormal as a zero of its
// sign. `value` is set only on success.
ReadStatus read_single(Input& in, float& value);
