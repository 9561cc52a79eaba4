#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// An independent reference for the fixed-point text of a finite,
// nonzero double: the C library's printf (glibc's, or mingw-w64's) writes the exact decimal
// expansion when asked for enough digits (767 significant digits at most
// for a double); the two rounding steps are then done on that text.
inline std::string fixed_reference(double v)
{
    char exact[1000];
    std::snprintf(exact, sizeof exact, "%.780e", std::fabs(v));
    std::string digits;
    const char* p = exact;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    int exponent = std::atoi(p + 1); // of digits[0]

    // Step 1: 17 significant digits, half up on the 18th.
    std::string d = digits.substr(0, 17);
    if (digits[17] >= '5') {
        int i = 16;
        while (i >= 0 && d[i] == '9')
            d[i--] = '0';
        if (i < 0) {
            d.insert(0, 1, '1');
            d.pop_back();
            ++exponent;
        } else {
            ++d[i];
        }
    }
    // Lay the digits out at their places, from the larger of 10^exponent
    // and 10^0 down to 10^-7.
    int top = std::max(exponent, 0);
    std::string places; // places[k] is the digit of 10^(top - k)
    for (int power = top; power >= -7; --power) {
        int index = exponent - power;
        places += index >= 0 && index < 17 ? d[index] : '0';
    }
    // Step 2: six decimals by the seventh alone.
    bool up = places.back() >= '5';
    places.pop_back();
    for (int i = static_cast<int>(places.size()) - 1; up && i >= 0; --i) {
        up = places[i] == '9';
        places[i] = up ? '0' : places[i] + 1;
    }
    if (up)
        places.insert(0, 1, '1');
    std::string integer = places.substr(0, places.size() - 6);
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    std::string text = std::signbit(v) ? "-" : "";
    return text.append(integer).append(".").append(places, places.size() - 6);
}
