#pragma once
#include <cstdint>

// The double nearest to numerator / denominator (denominator > 0), with
// a single rounding: a plain double division rounds twice once the
// numerator passes 2^53.
double nearest_quotient(std::int64_t numerator, std::int64_t denominator);
