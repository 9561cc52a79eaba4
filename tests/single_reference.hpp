#pragma once
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

// An independent reading of a single-precision number's text (as "%f"
// takes it: sign, digits, point, exponent), rounded to the nearest float:
// the C++ library's from_chars. Out of range, where from_chars leaves the
// value to its caller, it is an infinity or a zero of the text's sign,
// which the double's magnitude tells apart.
inline float single_reference(std::string text)
{
    bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && text[0] == '+')
        text.erase(0, 1); // from_chars takes a minus sign only
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        value = std::abs(std::strtod(text.c_str(), nullptr)) > 1 ? std::numeric_limits<float>::infinity() : 0.0f;
        if (negative)
            value = -value;
    }
    return value;
}
