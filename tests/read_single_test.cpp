/*
 * Checks read_single, which reads one decimal number from an Input into a float, for its status,
 * the exact bits of its value and the text it leaves unread. A table of cases runs through one
 * parameterized test, and separate stream tests cover how much input is asked for, the end of
 * input and read errors. The texts come from a ChunkedSource handed to Input, so the same text can
 * be delivered in pieces of different sizes. Random decimals are compared with single_reference,
 * and the last test compares that reference with from_chars, so that the two do not merely share a
 * mistake.
 */
#include "chunked_source.hpp"
#include "reading/read_single.hpp"
#include "single_reference.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// One row of the table. The value is compared only where the status is ok, so the rows that end or
// are invalid hold a plain 0 there; the rest is compared for every status.
struct SingleCase {
    std::string input;
    ReadStatus status;
    float value;
    std::string rest;
};

// Found by GoogleTest through the argument's type when it prints a parameter. The input is cut to
// 40 characters because the rows about the length limit hold some 350.
void PrintTo(const SingleCase& c, std::ostream* os) { *os << '"' << c.input.substr(0, 40) << '"'; }

class ReadSingle : public testing::TestWithParam<SingleCase> {};

TEST_P(ReadSingle, ReadsAndLeavesTheRest)
{
    const SingleCase& c = GetParam();
    // A chunk of 1 puts a read boundary between any two characters, 7 cuts the longer texts
    // somewhere inside, and 4096 holds every row of the table in one piece. The result must not
    // depend on which it is.
    for (std::size_t chunk : {1, 7, 4096}) {
        ChunkedSource source{c.input, chunk};
        Input in(ChunkedSource::read, &source);
        float value = 12345;
        EXPECT_EQ(read_single(in, value), c.status) << "chunk " << chunk;
        if (c.status == ReadStatus::ok) { // bit for bit: the sign of zero counts
            EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(c.value))
                << value << " chunk " << chunk;
        }
        // Checked after a failure too: "-x" must leave "-x" and ".e5" must leave ".e5", so a sign
        // or point that no digit follows is not used up, even where it came in an earlier chunk.
        EXPECT_EQ(source.unread(in), c.rest) << "chunk " << chunk;
    }
}

constexpr float inf = std::numeric_limits<float>::infinity();
// This is 2^-149, about 1.4e-45. Half of it is about 7.006e-46, which is why the table has 8e-46
// round up to it and 7e-46 round down to zero.
const float smallest = std::numeric_limits<float>::denorm_min();

// 349 characters of 0.000...0, then a 1 that the limit leaves unread.
const std::string zeros_then_one = std::string("0.").append(347, '0') + "1";
const std::string long_one = std::string("1").append(348, '0'); // 10^348: all 349 taken

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ReadSingle, testing::Values(
    SingleCase{"3", ReadStatus::ok, 3.0f, ""},
    SingleCase{" \t\n\v\f\r3.5 x", ReadStatus::ok, 3.5f, " x"},
    SingleCase{"-0.125\n", ReadStatus::ok, -0.125f, "\n"},
    SingleCase{"+7.", ReadStatus::ok, 7.0f, ""},
    SingleCase{".5", ReadStatus::ok, 0.5f, ""},
    SingleCase{"1e2", ReadStatus::ok, 100.0f, ""},
    SingleCase{"1E+2", ReadStatus::ok, 100.0f, ""},
    SingleCase{"25e-1", ReadStatus::ok, 2.5f, ""},
    SingleCase{"3.3", ReadStatus::ok, 3.3f, ""},
    SingleCase{"12.3 45.6", ReadStatus::ok, 12.3f, " 45.6"},
    // An exponent without digits is taken but adds nothing.
    SingleCase{"1e", ReadStatus::ok, 1.0f, ""},
    SingleCase{"1e+ 2", ReadStatus::ok, 1.0f, " 2"},
    SingleCase{"2ex", ReadStatus::ok, 2.0f, "x"},
    SingleCase{"4-5", ReadStatus::ok, 4.0f, "-5"},
    SingleCase{"1.2.3", ReadStatus::ok, 1.2f, ".3"},
    // Forms that other readers know but this one does not.
    SingleCase{"inf", ReadStatus::invalid, 0, "inf"},
    SingleCase{"nan", ReadStatus::invalid, 0, "nan"},
    SingleCase{"0x1p3", ReadStatus::ok, 0.0f, "x1p3"},
    SingleCase{"e5", ReadStatus::invalid, 0, "e5"},
    SingleCase{".e5", ReadStatus::invalid, 0, ".e5"},
    SingleCase{"-x", ReadStatus::invalid, 0, "-x"},
    SingleCase{"", ReadStatus::ended, 0, ""},
    SingleCase{"  \n", ReadStatus::ended, 0, ""},
    // Range: infinities, subnormals, zeros of the sign.
    SingleCase{"1e39", ReadStatus::ok, inf, ""},
    SingleCase{"-1e39", ReadStatus::ok, -inf, ""},
    SingleCase{"3.5e38", ReadStatus::ok, inf, ""},
    SingleCase{"3.4e38", ReadStatus::ok, 3.4e38f, ""},
    SingleCase{"1e99999999999999999999", ReadStatus::ok, inf, ""},
    SingleCase{"0.0000000000000000000000000000000000000000000001e92", ReadStatus::ok, inf, ""},
    SingleCase{"1e-40", ReadStatus::ok, 1e-40f, ""},
    SingleCase{"1.4e-45", ReadStatus::ok, smallest, ""},
    SingleCase{"8e-46", ReadStatus::ok, smallest, ""},
    SingleCase{"7e-46", ReadStatus::ok, 0.0f, ""},
    SingleCase{"-1e-50", ReadStatus::ok, -0.0f, ""},
    SingleCase{"10000e-50", ReadStatus::ok, 0.0f, ""},
    SingleCase{"-0", ReadStatus::ok, -0.0f, ""},
    SingleCase{"0e99999", ReadStatus::ok, 0.0f, ""},
    // Round to nearest, ties to even: 2^24 + 3 lies between 2^24 + 2
    // and 2^24 + 4, 2^25 + 3 is three quarters of a step past 2^25.
    SingleCase{"16777217", ReadStatus::ok, 16777216.0f, ""},
    SingleCase{"16777219", ReadStatus::ok, 16777220.0f, ""},
    SingleCase{"33554435", ReadStatus::ok, 33554436.0f, ""},
    SingleCase{"33554434", ReadStatus::ok, 33554432.0f, ""},
    SingleCase{"16777217.000000000000000000000000001", ReadStatus::ok, 16777218.0f, ""},
    // The 349-character limit.
    SingleCase{zeros_then_one + " 2", ReadStatus::ok, 0.0f, "1 2"},
    SingleCase{long_one, ReadStatus::ok, inf, ""},
    SingleCase{long_one + "5", ReadStatus::ok, inf, "5"},
    SingleCase{long_one + "e5", ReadStatus::ok, inf, "e5"},
    SingleCase{std::string("-").append(348, '0') + "7", ReadStatus::ok, -0.0f, "7"},
    SingleCase{std::string("1").append(346, '0') + "e5", ReadStatus::ok, inf, ""},
    SingleCase{std::string("1").append(347, '0') + "e5", ReadStatus::ok, inf, "5"},
    SingleCase{std::string(348, '0') + "1.5", ReadStatus::ok, 1.0f, ".5"},
    SingleCase{std::string(347, '0') + "1e-5", ReadStatus::ok, 1.0f, "-5"},
    // Out of range after long runs of digits: the place of the first
    // nonzero digit decides, with the sign kept.
    SingleCase{std::string("-1").append(50, '0') + "1e-10", ReadStatus::ok, -inf, ""},
    SingleCase{std::string("1").append(50, '0') + "e-5", ReadStatus::ok, inf, ""},
    SingleCase{std::string("0.").append(60, '0') + "1", ReadStatus::ok, 0.0f, ""},
    SingleCase{std::string("0.").append(60, '0') + "1e10", ReadStatus::ok, 0.0f, ""},
    SingleCase{std::string("-0.").append(60, '0') + "1e-30", ReadStatus::ok, -0.0f, ""},
    SingleCase{std::string("0.").append(20, '0') + "1e70", ReadStatus::ok, inf, ""}));
// clang-format on

TEST(ReadSingleStream, TakesNoMoreInputThanTheNumberNeeds)
{
    // The first line, "3.25e1" and its line break, is exactly 7 characters, so one read delivers
    // it whole. A second read would mean that the reader looked beyond the line break that ends
    // the number.
    ChunkedSource source{"3.25e1\n4\n", 7};
    Input in(ChunkedSource::read, &source);
    float v;
    ASSERT_EQ(read_single(in, v), ReadStatus::ok);
    EXPECT_EQ(v, 32.5f);
    EXPECT_EQ(source.reads, 1);
}

TEST(ReadSingleStream, EndsWhereTheInputEndsRightAfterADigit)
{
    // With chunks of 3 or 4096 the whole text arrives in the first read, and only a further read
    // shows that nothing follows the 4. That end must still give the 4 as ok, and be reported by
    // the next call.
    for (std::size_t chunk : {1, 3, 4096}) {
        ChunkedSource source{"3 4", chunk};
        Input in(ChunkedSource::read, &source);
        float a, b, c;
        ASSERT_EQ(read_single(in, a), ReadStatus::ok);
        ASSERT_EQ(read_single(in, b), ReadStatus::ok);
        EXPECT_EQ(b, 4.0f);
        EXPECT_EQ(read_single(in, c), ReadStatus::ended) << "chunk " << chunk;
    }
}

TEST(ReadSingleStream, ReportsAReadErrorRightAfterTheNumber)
{
    // Each text breaks off where another character could still belong to the number: a digit, an
    // exponent or its sign. The reader therefore has to ask for more and meets the error, which
    // must win over the value read so far.
    for (std::string text : {"45", "4.5", "4.5e1", "4.5e", "-4."}) {
        for (std::size_t chunk : {1, 4096}) {
            ChunkedSource source{.text = text, .chunk = chunk, .fails_at_end = EIO};
            Input in(ChunkedSource::read, &source);
            float v = 0;
            EXPECT_EQ(read_single(in, v), ReadStatus::failed) << text << ", chunk " << chunk;
        }
    }
}

TEST(ReadSingleStream, ReadsBaseAndHeightOnSeparateLines)
{
    // One character per read makes the skipping of blanks, line breaks and the empty line go on
    // across many reads.
    ChunkedSource source{"  3\n\n 4.5\n", 1};
    Input in(ChunkedSource::read, &source);
    float a, b;
    ASSERT_EQ(read_single(in, a), ReadStatus::ok);
    ASSERT_EQ(read_single(in, b), ReadStatus::ok);
    EXPECT_EQ(a, 3.0f);
    EXPECT_EQ(b, 4.5f);
}

// Against an independent exact reading, over many random decimal texts
// of every size.
TEST(ReadSingleStream, AgreesWithAnExactReadingOfRandomDecimals)
{
    // A xorshift generator with a fixed start, so every run tries the same texts. The state must
    // not be zero, as shifts and exclusive ors would keep it zero for good.
    std::uint64_t state = 0x9e3779b97f4a7c15;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 100000; ++i) {
        std::string text = next() % 2 ? "-" : "";
        int digits = 1 + static_cast<int>(next() % 25);
        // The point may stand before any digit, or nowhere: when it equals the number of digits,
        // the loop below never reaches it and the text is a whole number.
        int point = static_cast<int>(next() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + next() % 10);
        }
        text += 'e';
        // Exponents run from -60 to 39. With up to 25 digits around the point, the values go well
        // past both ends of a float's range, so zeros, subnormals and infinities are compared as
        // well.
        text += std::to_string(static_cast<int>(next() % 100) - 60);
        ChunkedSource source{text, 4096};
        Input in(ChunkedSource::read, &source);
        float v;
        ASSERT_EQ(read_single(in, v), ReadStatus::ok) << text;
        float expected = single_reference(text);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(expected)) << text;
    }
}

// The exact reference itself, against the C++ library's from_chars where
// the library has one: random texts of every size and exponent, and the
// edges of the range, where from_chars leaves out-of-range values to us.
TEST(SingleReference, AgreesWithFromChars)
{
#if defined(__cpp_lib_to_chars)
    std::mt19937 random(11);
    // Chosen at the edges: 3.4028235e38 is still the largest finite float, while 3.4028236e38 lies
    // past the midpoint to 2^128 and becomes infinity. 7e-46 and 7.1e-46 lie on either side of
    // half the smallest subnormal, and 1.1754942e-38 is just below the smallest normal float.
    std::vector<std::string> texts = {"0",
                                      "-0.0",
                                      "3.4028235e38",
                                      "3.4028236e38",
                                      "-3.40282357e38",
                                      "1e-45",
                                      "7e-46",
                                      "7.1e-46",
                                      "1.1754942e-38",
                                      "16777219",
                                      "16777217",
                                      "1e+",
                                      "0.1",
                                      "123456789012345678901234567890"};
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 2 ? "-" : "";
        // One text in eight or so may have up to 120 digits, far more than a float can tell apart;
        // the others have at most 12.
        int digits = 1 + static_cast<int>(random() % (random() % 8 == 0 ? 120 : 12));
        int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
        for (int d = 0; d < digits; ++d)
            text += std::string(d == point ? "." : "") + static_cast<char>('0' + random() % 10);
        texts.push_back(text + "e" + std::to_string(static_cast<int>(random() % 120) - 70));
    }
    for (const std::string& text : texts) {
        float expected = 0;
        // The minus is left out here and put back at the end, so that the out-of-range case below
        // has only magnitudes to deal with.
        const char* begin = text.data() + (text[0] == '-');
        auto [end, error] = std::from_chars(begin, text.data() + text.size(), expected);
        (void)end;
        // The error is the same for too large and too small, and from_chars then leaves the value
        // unchanged. A double tells them apart: with at most 120 digits and exponents from -70 to
        // 49, these texts stay well within its range. So 3.4028236e38, above 1, stands for
        // infinity, and 7e-46 for zero.
        if (error == std::errc::result_out_of_range)
            expected = std::abs(std::strtod(begin, nullptr)) > 1 ? std::numeric_limits<float>::infinity() : 0.0f;
        // Negating also turns 0 into -0, which the comparison of bits below tells from 0.
        if (text[0] == '-')
            expected = -expected;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(single_reference(text)), std::bit_cast<std::uint32_t>(expected)) << text;
    }
#else
    // Skipped rather than passed, so that the report shows that the reference was not compared
    // here.
    GTEST_SKIP() << "this C++ library has no from_chars for floats";
#endif
}

} // namespace
