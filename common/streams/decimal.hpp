#pragma once

// Most characters of a whole number's decimal text: a sign and 19 digits.
inline constexpr int decimal_size = 20;

// Writes the number's text as "%d" prints it at `to`, which has room for
// decimal_size characters; returns the end of the text. The one
// conversion for all that prints whole numbers.
char* put_decimal(char* to, long long number);
