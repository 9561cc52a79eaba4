#pragma once
#include "reading/read_status.hpp"
#include "streams/input.hpp"

#include <cstdint>

// Reads a whole number as "%d" does: white space skipped, an optional
// sign, then decimal digits, as many as there are. The value is taken
// modulo 2^32 into a 32-bit two's-complement number, so 4294967341 reads
// as 45 and 2147483648 as -2147483648. `value` is set only on success.
ReadStatus read_whole(Input& in, std::int32_t& value);
