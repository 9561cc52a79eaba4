#pragma once
#include <cstdint>

// The leading significant decimal digits of a finite, nonzero double's
// exact value: digits[0..18) are its first 18 significant digits (zeros
// where the value has fewer), and the first stands for 10^exponent.
struct LeadingDigits {
    char digits[18];
    int exponent;
};

LeadingDigits leading_digits(double magnitude);
