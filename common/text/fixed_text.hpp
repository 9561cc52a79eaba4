#pragma once
#include <string_view>

// The "%f" text of a double as the programs print it:
//  1. the exact value rounded to 17 significant digits, half up on the
//     next digit; every digit position after the 17th prints as 0;
//  2. then rounded to six decimals by the next digit of that 17-digit
//     form alone, 5 or more rounding the magnitude up;
//  3. "-" for a negative value, the integer digits (at least one), ".",
//     six decimals; both zeros print 0.000000, a negative value that
//     rounds to zero -0.000000;
//  4. no finite value: 1.#INF00, -1.#IND00 (the indefinite value),
//     1.#QNAN0 or 1.#SNAN0, with the value's sign.
class FixedText {
public:
    explicit FixedText(double value);
    std::string_view text() const { return {buffer_, length_}; }

private:
    // The largest double has 309 integer digits; sign, point, decimals.
    char buffer_[1 + 309 + 1 + 6];
    std::size_t length_;
};

// The indefinite value (the quiet NaN with the sign set and no payload)
// that 0 / 0 and infinity * 0 give on x86. Other CPUs make another NaN,
// so a result that stands for it is set to this value explicitly.
double indefinite_value();
