#include "reading/read_single.hpp"

#include "reading/blocks/syntax.hpp"
#include "reading/space.hpp"

#include <cstdlib>
#include <cstring>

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

    if (is_sign(char_at(in, 0)))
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
        if (j < limit && is_sign(char_at(in, j)))
            ++j;
        if (!digit_at(j))
            return {j, i};
        while (digit_at(j))
            ++j;
        i = j;
    }
    return {i, i};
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

    // strtof of the C library rounds exactly, to the nearest, and gives an
    // infinity beyond the range and a subnormal or zero below it; it needs
    // no math library, unlike the C++ library's from_chars for floats.
    // The programs never set a locale, so its decimal point is '.'.
    char text[single_text_limit + 1];
    std::memcpy(text, in.cursor(), number.length);
    text[number.length] = '\0';
    value = std::strtof(text, nullptr);
    in.take(in.cursor() + number.taken);
    return ReadStatus::ok;
}
