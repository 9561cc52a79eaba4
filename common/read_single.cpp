#include "read_single.hpp"

#include "space.hpp"

#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// The character `i` places after the cursor, reading more as needed;
// '\0' where the input ends.
char char_at(Input& in, std::size_t i)
{
    while (in.cursor() + i >= in.limit())
        if (!in.more())
            return '\0';
    return in.cursor()[i];
}

struct NumberText {
    std::size_t taken;  // characters the number takes from the input
    std::size_t length; // of those, the ones that make its value
};

// The number at the cursor, within the limit; length 0 if no number
// begins there. Never looks further than the number needs. As with
// "%f", an e (and sign) without exponent digits is taken with the
// number but does not count in its value: "1e+" reads as 1.
NumberText number_text(Input& in)
{
    constexpr std::size_t limit = single_text_limit;
    std::size_t i = 0;
    bool digits = false;
    auto digit_at = [&](std::size_t at) { return at < limit && is_digit(char_at(in, at)); };

    if (char c = char_at(in, 0); c == '+' || c == '-')
        ++i;
    for (; digit_at(i); ++i)
        digits = true;
    if (i < limit && char_at(in, i) == '.')
        for (++i; digit_at(i); ++i)
            digits = true;
    if (!digits)
        return {0, 0};

    if (char e = i < limit ? char_at(in, i) : '\0'; e == 'e' || e == 'E') {
        std::size_t j = i + 1;
        if (char s = j < limit ? char_at(in, j) : '\0'; s == '+' || s == '-')
            ++j;
        if (!digit_at(j))
            return {j, i};
        while (digit_at(j))
            ++j;
        i = j;
    }
    return {i, i};
}

// Whether a number that is out of the float range is too large (rather
// than too small): whether its first nonzero digit stands at or left of
// the units place once the exponent is applied.
bool too_large(const char* text, const char* end)
{
    long lead = 0; // power of ten of the first nonzero digit, relative to the written point
    bool seen_nonzero = false, after_point = false;
    const char* p = text;
    for (; p != end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            after_point = true;
        } else if (!seen_nonzero) {
            if (*p != '0') {
                seen_nonzero = true;
                lead = after_point ? lead - 1 : 0;
            } else if (after_point) {
                --lead;
            }
        } else if (!after_point) {
            ++lead;
        }
    }
    long exponent = 0;
    if (p != end) {
        bool negative = *++p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        // Saturate: only the sign of lead + exponent matters here.
        for (; p != end; ++p)
            if (exponent < 100000)
                exponent = exponent * 10 + (*p - '0');
        if (negative)
            exponent = -exponent;
    }
    return lead + exponent >= 0;
}

} // namespace

ReadStatus read_single(Input& in, float& value)
{
    if (ReadStatus s = skip_space(in); s != ReadStatus::ok)
        return s;
    NumberText number = number_text(in);
    if (in.error())
        return ReadStatus::failed;
    if (number.length == 0)
        return ReadStatus::invalid;

    const char* text = in.cursor();
    const char* end = text + number.length;
    bool negative = *text == '-';
    if (*text == '+')
        ++text; // from_chars takes a minus sign only

    float result;
    auto [stop, error] = std::from_chars(text, end, result);
    if (error == std::errc::result_out_of_range) {
        const char* digits = negative ? text + 1 : text;
        result = too_large(digits, end) ? std::numeric_limits<float>::infinity() : 0.0f;
        if (negative)
            result = -result;
    }
    (void)stop;
    in.take(in.cursor() + number.taken);
    value = result;
    return ReadStatus::ok;
}
