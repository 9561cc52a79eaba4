#include "text/quotient.hpp"

#include <bit>

double nearest_quotient(std::int64_t numerator, std::int64_t denominator)
{
    bool negative = numerator < 0;
    std::uint64_t n = negative ? 0 - static_cast<std::uint64_t>(numerator) : static_cast<std::uint64_t>(numerator);
    std::uint64_t d = static_cast<std::uint64_t>(denominator);
    if (n == 0)
        return 0.0;

    // Long division to 55 significant bits: 53 for the double, a rounding
    // bit and one more, so that the remainder can be folded into a last
    // "sticky" bit below them all.
    std::uint64_t quotient = n / d;
    std::uint64_t remainder = n % d;
    int fraction_bits = 0;
    while (std::bit_width(quotient) < 55) {
        remainder <<= 1; // remainder < d < 2^63
        quotient = quotient << 1 | (remainder >= d ? 1 : 0);
        if (remainder >= d)
            remainder -= d;
        ++fraction_bits;
    }
    // quotient * 2 + sticky lies strictly between the same two neighbours
    // as the exact value, so converting it rounds as the exact value would.
    std::uint64_t scaled = quotient << 1 | (remainder != 0 ? 1 : 0);
    // Scaled by a power of two, which is exact: 2^-(fraction_bits + 1),
    // built from its bits (fraction_bits is at most 55 + 63, far from the
    // smallest exponent), so that the program needs no math library.
    double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 - fraction_bits - 1) << 52);
    double magnitude = static_cast<double>(scaled) * scale;
    return negative ? -magnitude : magnitude;
}
