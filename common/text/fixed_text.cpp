#include "text/fixed_text.hpp"

#include "text/decimal_digits.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t indefinite_bits = 0xfff8000000000000;
constexpr std::uint64_t quiet_bit = std::uint64_t{1} << 51;

const char* marker(std::uint64_t bits)
{
    std::uint64_t exponent_mask = 0x7ff0000000000000;
    if ((bits & ~(std::uint64_t{1} << 63)) == exponent_mask)
        return "1#INF";
    if (bits == indefinite_bits)
        return "1#IND";
    return bits & quiet_bit ? "1#QNAN" : "1#SNAN";
}

// Each writes at `out` and returns the end of what it wrote.

// A value that is not a finite number, laid out like one: 1.#INF00,
// -1.#IND00, 1.#QNAN0.
char* put_marker(char* out, std::uint64_t bits)
{
    const char* m = marker(bits);
    std::size_t length = std::strlen(m);
    if (bits >> 63 != 0)
        *out++ = '-';
    *out++ = m[0];
    *out++ = '.';
    std::memcpy(out, m + 1, length - 1);
    out += length - 1;
    for (std::size_t decimals = length - 1; decimals < 6; ++decimals)
        *out++ = '0';
    return out;
}

// The magnitude digits17 * 10^(shift - 6), where shift >= 0: exact at six
// decimals, the 17 digits and then zeros.
char* put_whole_digits(char* out, std::uint64_t digits17, int shift)
{
    char text[17];
    for (int i = 16; i >= 0; --i, digits17 /= 10)
        text[i] = static_cast<char>('0' + digits17 % 10);
    int integer_digits = 17 + shift - 6;
    for (int i = 0; i < 17 + shift; ++i) {
        if (i == integer_digits)
            *out++ = '.';
        *out++ = i < 17 ? text[i] : '0';
    }
    return out;
}

// The magnitude digits17 * 10^(shift - 6), where shift < 0: rounded to
// millionths by the next digit of the 17-digit form.
char* put_rounded_digits(char* out, std::uint64_t digits17, int shift)
{
    std::uint64_t millionths = 0;
    int dropped = -shift;
    if (dropped <= 17) {
        std::uint64_t unit = 1;
        for (int i = 1; i < dropped; ++i)
            unit *= 10;
        millionths = digits17 / unit / 10;
        if (digits17 / unit % 10 >= 5)
            ++millionths;
    }
    char text[20];
    int n = 0;
    for (; millionths != 0 || n < 7; millionths /= 10)
        text[n++] = static_cast<char>('0' + millionths % 10);
    while (n > 0) {
        if (n == 6)
            *out++ = '.';
        *out++ = text[--n];
    }
    return out;
}

// A finite value that is not zero: its 17 significant digits, rounded
// half up on the 18th, laid out at six decimals.
char* put_finite(char* out, double value)
{
    SignificantDigits d = significant_digits(std::fabs(value));
    std::uint64_t digits17 = 0;
    for (int i = 0; i < 17; ++i)
        digits17 = digits17 * 10 + static_cast<std::uint64_t>(d.digits[i] - '0');
    int exponent = d.exponent - 16; // value ~ digits17 * 10^exponent
    if (d.digits[17] >= '5' && ++digits17 == 100000000000000000) {
        digits17 /= 10;
        ++exponent;
    }
    if (value < 0)
        *out++ = '-';
    int shift = exponent + 6; // digits17 * 10^shift millionths
    return shift >= 0 ? put_whole_digits(out, digits17, shift) : put_rounded_digits(out, digits17, shift);
}

} // namespace

double indefinite_value() { return std::bit_cast<double>(indefinite_bits); }

FixedText::FixedText(double value)
{
    char* end;
    if (!std::isfinite(value)) {
        end = put_marker(buffer_, std::bit_cast<std::uint64_t>(value));
    } else if (value == 0) { // both zeros
        std::memcpy(buffer_, "0.000000", 8);
        end = buffer_ + 8;
    } else {
        end = put_finite(buffer_, value);
    }
    length_ = static_cast<std::size_t>(end - buffer_);
}
