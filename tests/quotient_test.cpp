#include "text/quotient.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#if defined(__i386__) && !defined(__SSE2_MATH__) && defined(__GLIBC__)
#include <fpu_control.h>
#endif

namespace {

// The plain division of doubles, rounded once to 53 bits. An x87 FPU
// (32-bit x86 without SSE2 arithmetic) divides to 64 bits and rounds again
// as it stores: for the reference it is set to round to 53 bits at once.
class DoubleRounding {
public:
#if defined(__i386__) && !defined(__SSE2_MATH__) && defined(__GLIBC__)
    DoubleRounding()
    {
        _FPU_GETCW(saved_);
        fpu_control_t to_double = (saved_ & ~_FPU_EXTENDED) | _FPU_DOUBLE;
        _FPU_SETCW(to_double);
    }
    ~DoubleRounding() { _FPU_SETCW(saved_); }

private:
    fpu_control_t saved_;
#endif
};

TEST(NearestQuotient, IsThePlainDivisionWhileThatIsExact)
{
    [[maybe_unused]] DoubleRounding plain;
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        auto n = static_cast<std::int64_t>(random() >> 11) - (std::int64_t{1} << 52);
        auto d = static_cast<std::int64_t>(random() % 2147483647) + 1;
        ASSERT_EQ(nearest_quotient(n, d), static_cast<double>(n) / static_cast<double>(d)) << n << " / " << d;
    }
}

#ifdef __SIZEOF_INT128__
__extension__ typedef __int128 int128;

// For totals past 2^53 the result must be the double nearest to n / d
// (ties to even), checked exactly in 128-bit arithmetic.
TEST(NearestQuotient, RoundsOnceForLargeTotals)
{
    std::mt19937_64 random(8);
    for (int i = 0; i < 100000; ++i) {
        int bits = 54 + static_cast<int>(random() % 9); // up to 2^62
        auto n = static_cast<std::int64_t>(random() >> (64 - bits));
        auto d = static_cast<std::int64_t>(random() >> (33 + random() % 31)) + 1;
        double q = nearest_quotient(n, d);
        int exponent;
        double fraction = std::frexp(q, &exponent);
        auto mantissa = static_cast<int128>(std::ldexp(fraction, 53)); // q = mantissa * 2^(exponent - 53)
        int shift = exponent - 53;
        // error = n - mantissa * d * 2^shift, measured in units of 2^min(shift, 0)
        int128 error = shift >= 0 ? static_cast<int128>(n) - (mantissa * d << shift)
                                  : (static_cast<int128>(n) << -shift) - mantissa * d;
        int128 twice = error < 0 ? -2 * error : 2 * error;
        int128 unit = shift >= 0 ? static_cast<int128>(d) << shift : d;
        ASSERT_TRUE(twice < unit || (twice == unit && mantissa % 2 == 0)) << n << " / " << d;
    }
}
#endif

TEST(NearestQuotient, Table)
{
    EXPECT_EQ(nearest_quotient(0, 5), 0.0);
    EXPECT_FALSE(std::signbit(nearest_quotient(0, 5)));
    EXPECT_EQ(nearest_quotient(4294967294, 2), 2147483647.0);
    EXPECT_EQ(nearest_quotient(-6442450944, 3), -2147483648.0);
    // 2^62 - 1 over 3: a plain division rounds the total to 2^62 first.
    EXPECT_EQ(nearest_quotient(4611686018427387903, 3), 1537228672809129301.0);
    EXPECT_EQ(nearest_quotient(-1, 2147483647), -1.0 / 2147483647.0);
    // (2^53 + 1) / 1 is a tie: to even.
    EXPECT_EQ(nearest_quotient(9007199254740993, 1), 9007199254740992.0);
    EXPECT_EQ(nearest_quotient(9007199254740995, 1), 9007199254740996.0);
}

} // namespace
