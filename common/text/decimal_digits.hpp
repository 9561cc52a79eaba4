#pragma once
#include <cstdint>

// The first significant decimal digits of a finite, nonzero double's
// exact value: digits[0..18) are its first 18 significant digits (zeros
// where the value has fewer), and the first stands for 10^exponent.
struct SignificantDigits {
    char digits[18];
    int exponent;
};

SignificantDigits significant_digits(double magnitude);
