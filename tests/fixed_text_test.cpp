#include "fixed_reference.hpp"
#include "random_share.hpp"
#include "text/fixed_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

std::string fixed(double v) { return std::string(FixedText(v).text()); }

double from_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

struct FixedCase {
    double value;
    std::string text;
};

void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.text; }

class Fixed : public testing::TestWithParam<FixedCase> {};

TEST_P(Fixed, Prints) { EXPECT_EQ(fixed(GetParam().value), GetParam().text); }

constexpr double inf = std::numeric_limits<double>::infinity();

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Fixed, testing::Values(
    FixedCase{6.0, "6.000000"},
    FixedCase{-6.0, "-6.000000"},
    FixedCase{1.5, "1.500000"},
    FixedCase{0.5, "0.500000"},
    FixedCase{12.705000114440918, "12.705000"},
    FixedCase{280.43999493122101, "280.439995"},
    FixedCase{2147483647.0, "2147483647.000000"},
    FixedCase{-2147483648.0, "-2147483648.000000"},
    FixedCase{4.0 / 3.0, "1.333333"},
    FixedCase{2.0 / 3.0, "0.666667"},
    // Ties at the seventh decimal round away from zero.
    FixedCase{0.0078125, "0.007813"},
    FixedCase{-0.0078125, "-0.007813"},
    FixedCase{0.0000005, "0.000000"}, // the double is 4.99999999999999977e-7
    FixedCase{2.5e-7, "0.000000"},
    FixedCase{9.9999995, "9.999999"},
    FixedCase{9.9999996, "10.000000"},
    FixedCase{std::nextafter(0.0078125, 0.0), "0.007812"},
    FixedCase{std::nextafter(0.0078125, 1.0), "0.007813"},
    // The sixth decimal comes from the 17-digit form, not the exact
    // value: 1073741824.0000154972... is 1073741824.0000155 at 17 digits.
    FixedCase{1073741824.0000154972076416015625, "1073741824.000016"},
    FixedCase{0.1, "0.100000"},
    FixedCase{1e-7, "0.000000"},
    FixedCase{-1e-7, "-0.000000"},
    FixedCase{-4.9e-324, "-0.000000"},
    FixedCase{4.9e-324, "0.000000"},
    // 12 or more integer digits: positions past the 17th print 0.
    FixedCase{123456789012.34567, "123456789012.345670"},
    FixedCase{123456790528.0, "123456790528.000000"},
    FixedCase{999999999999.9999, "999999999999.999880"},
    FixedCase{1234567890123456789.0, "1234567890123456800.000000"},
    FixedCase{9007199254740993.0, "9007199254740992.000000"},
    FixedCase{99999999999999999.0, "100000000000000000.000000"},
    FixedCase{0.1 + 0.2, "0.300000"},
    // 17 nines and an 18th digit of 5 or more carry into a new leading
    // digit: the double 1e98 is 9.99999999999999997690...e97.
    FixedCase{1e98, std::string("1").append(98, '0') + ".000000"},
    FixedCase{-1e129, std::string("-1").append(129, '0') + ".000000"},
    FixedCase{1e15 + 0.3, "1000000000000000.300000"},
    FixedCase{std::numeric_limits<double>::max(), std::string("17976931348623157").append(292, '0') + ".000000"},
    // Zeros and the markers.
    FixedCase{0.0, "0.000000"},
    FixedCase{-0.0, "0.000000"},
    FixedCase{inf, "1.#INF00"},
    FixedCase{-inf, "-1.#INF00"},
    FixedCase{from_bits(0xfff8000000000000), "-1.#IND00"},
    FixedCase{from_bits(0x7ff8000000000000), "1.#QNAN0"},
    FixedCase{from_bits(0xfff8000000000001), "-1.#QNAN0"}));
// clang-format on

// An x87 FPU (32-bit x86 without SSE2 arithmetic) makes a signalling NaN
// quiet as it loads it, so no double that a test hands on stays one
// there; nor can the programs' arithmetic make one anywhere.
#if !(defined(__i386__) && !defined(__SSE2_MATH__))
// clang-format off
INSTANTIATE_TEST_SUITE_P(SignallingNaN, Fixed, testing::Values(
    FixedCase{from_bits(0x7ff0000000000001), "1.#SNAN0"},
    FixedCase{from_bits(0xfff4000000000000), "-1.#SNAN0"}));
// clang-format on
#endif

TEST(FixedText, IndefiniteValueIsTheNegativeQuietNaN)
{
    EXPECT_EQ(std::bit_cast<std::uint64_t>(indefinite_value()), 0xfff8000000000000u);
    EXPECT_EQ(fixed(indefinite_value()), "-1.#IND00");
}

TEST(FixedTextReference, AgreesOnRandomDoublesOfEveryMagnitude)
{
    std::mt19937_64 random(20261222);
    int checked = 0;
    auto check = [&](double v) {
        if (!std::isfinite(v) || v == 0)
            return;
        ASSERT_EQ(fixed(v), fixed_reference(v)) << std::hexfloat << v;
        ++checked;
    };
    int rounds = random_rounds(40000);
    for (int i = 0; i < rounds; ++i) {
        check(from_bits(random()));                                                    // every exponent alike
        check(from_bits(random() >> 12));                                              // subnormals
        check(std::ldexp(static_cast<double>(random() >> 11), -(int)(random() % 80))); // near the six decimals
        check(std::ldexp(static_cast<double>(random() >> (11 + random() % 40)), -(int)(random() % 24))); // ties
        check(static_cast<double>(random() >> (random() % 64)) / 1e6);
    }
    EXPECT_GT(checked, rounds / 4 * 15); // of five a round, most are finite and not 0
}

} // namespace
