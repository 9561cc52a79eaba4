#pragma once

// The characters of a whole number's text as "%d" reads it: white space
// skipped (C's six: blank, \t, \n, \v, \f, \r), then an optional sign,
// then decimal digits. Said here once: the general reader (read_whole),
// skip_space() and every block path's byte classes follow from it. (All
// of it has internal linkage, as cpu_paths.hpp asks of the block headers:
// each file has copies of its own of what the compiler does not inline,
// as a Debug build's objects of the paths have of is_digit and is_sign.)
namespace syntax {
constexpr char first_digit = '0'; // the ten digits run from here
constexpr int digits = 10;
constexpr char blank = ' ';
constexpr char first_control_space = '\t'; // \t \n \v \f \r
constexpr int control_spaces = 5;
constexpr char plus = '+';
constexpr char minus = '-';
} // namespace syntax

static constexpr bool is_space(char c)
{
    return c == syntax::blank || static_cast<unsigned char>(c - syntax::first_control_space) < syntax::control_spaces;
}

static constexpr bool is_digit(char c) { return c >= syntax::first_digit && c < syntax::first_digit + syntax::digits; }

static constexpr bool is_sign(char c) { return c == syntax::plus || c == syntax::minus; }

// The vector paths take each number's digits from bytes at which its
// white space and signs count as 0, by subtracting '0' with saturation.
static_assert(syntax::blank < syntax::first_digit && syntax::plus < syntax::first_digit &&
                  syntax::minus < syntax::first_digit &&
                  syntax::first_control_space + syntax::control_spaces <= syntax::first_digit,
              "white space and signs must lie below the digits");
