#include "chunked_source.hpp"
#include "reading/read_whole.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct WholeCase {
    std::string input;
    ReadStatus status;
    std::int32_t value;
    std::string rest; // what is left unread
};

void PrintTo(const WholeCase& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class ReadWhole : public testing::TestWithParam<WholeCase> {};

TEST_P(ReadWhole, ReadsAndLeavesTheRest)
{
    const WholeCase& c = GetParam();
    for (std::size_t chunk : {1, 3, 4096}) {
        ChunkedSource source{c.input, chunk};
        Input in(ChunkedSource::read, &source);
        std::int32_t value = 12345;
        EXPECT_EQ(read_whole(in, value), c.status) << "chunk " << chunk;
        if (c.status == ReadStatus::ok) {
            EXPECT_EQ(value, c.value) << "chunk " << chunk;
        }
        EXPECT_EQ(source.unread(in), c.rest) << "chunk " << chunk;
    }
}

const std::string digits_400(400, '9');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ReadWhole, testing::Values(
    WholeCase{"42", ReadStatus::ok, 42, ""},
    WholeCase{" \t\n\v\f\r17 rest", ReadStatus::ok, 17, " rest"},
    WholeCase{"-8\n", ReadStatus::ok, -8, "\n"},
    WholeCase{"+8,", ReadStatus::ok, 8, ","},
    WholeCase{"007", ReadStatus::ok, 7, ""},
    WholeCase{"2147483647", ReadStatus::ok, 2147483647, ""},
    WholeCase{"-2147483648", ReadStatus::ok, INT32_MIN, ""},
    // Beyond 32 bits the digits are taken modulo 2^32.
    WholeCase{"2147483648", ReadStatus::ok, INT32_MIN, ""},
    WholeCase{"4294967296", ReadStatus::ok, 0, ""},
    WholeCase{"4294967341", ReadStatus::ok, 45, ""},
    WholeCase{"-4294967341", ReadStatus::ok, -45, ""},
    WholeCase{"-2147483649", ReadStatus::ok, 2147483647, ""},
    WholeCase{"18446744073709551617", ReadStatus::ok, 1, ""},
    WholeCase{digits_400 + " 5", ReadStatus::ok, static_cast<std::int32_t>(0u - 1u), " 5"}, // 10^400 - 1 mod 2^32
    WholeCase{"12-3", ReadStatus::ok, 12, "-3"},
    WholeCase{"1.5", ReadStatus::ok, 1, ".5"},
    // Not a number: nothing but a sign is taken.
    WholeCase{"x1", ReadStatus::invalid, 0, "x1"},
    WholeCase{"- 1", ReadStatus::invalid, 0, " 1"},
    WholeCase{"--1", ReadStatus::invalid, 0, "-1"},
    WholeCase{std::string("\0" "1", 2), ReadStatus::invalid, 0, std::string("\0" "1", 2)},
    WholeCase{"\xff", ReadStatus::invalid, 0, "\xff"},
    WholeCase{"", ReadStatus::ended, 0, ""},
    WholeCase{" \n\t ", ReadStatus::ended, 0, ""},
    WholeCase{"-", ReadStatus::invalid, 0, ""}));
// clang-format on

TEST(ReadWholeStream, ReadsSuccessiveNumbersAcrossLines)
{
    ChunkedSource source{"3\n10 20\n\n  -30\t", 2};
    Input in(ChunkedSource::read, &source);
    std::vector<std::int32_t> got;
    std::int32_t v;
    while (read_whole(in, v) == ReadStatus::ok)
        got.push_back(v);
    EXPECT_EQ(got, (std::vector<std::int32_t>{3, 10, 20, -30}));
}

TEST(ReadWholeStream, EndsWhereTheInputEndsRightAfterADigit)
{
    for (std::size_t chunk : {1, 2, 5, 4096}) {
        ChunkedSource source{"5 1 2", chunk};
        Input in(ChunkedSource::read, &source);
        std::vector<std::int32_t> got;
        std::int32_t v;
        ReadStatus s;
        while ((s = read_whole(in, v)) == ReadStatus::ok)
            got.push_back(v);
        EXPECT_EQ(got, (std::vector<std::int32_t>{5, 1, 2})) << "chunk " << chunk;
        EXPECT_EQ(s, ReadStatus::ended);
        EXPECT_EQ(read_whole(in, v), ReadStatus::ended);
    }
}

TEST(ReadWholeStream, TakesNoMoreInputThanTheNumberNeeds)
{
    // As from a terminal: one line per read. The number is complete at
    // its line break, so the next line must not be asked for.
    ChunkedSource source{"5\n6\n", 2};
    Input in(ChunkedSource::read, &source);
    std::int32_t v;
    ASSERT_EQ(read_whole(in, v), ReadStatus::ok);
    EXPECT_EQ(source.reads, 1);
}

// A read that fails right after a number's digits (EIO, a connection
// reset) is a read error, not the end of the number, whatever the read
// size; and a read cut by a signal before it read anything is read again.
TEST(ReadWholeStream, ReportsAReadErrorRightAfterTheDigits)
{
    for (int error : {EIO, ECONNRESET}) {
        for (std::size_t chunk : {1, 2, 4096}) {
            ChunkedSource source{.text = " 45", .chunk = chunk, .fails_at_end = error};
            Input in(ChunkedSource::read, &source);
            std::int32_t v = 0;
            EXPECT_EQ(read_whole(in, v), ReadStatus::failed) << "chunk " << chunk;
            EXPECT_EQ(in.error(), error);
        }
    }
}

TEST(ReadWholeStream, ReadsAgainAfterAnInterruptedRead)
{
    ChunkedSource source{.text = "45 6", .chunk = 4096, .interrupted = 1};
    Input in(ChunkedSource::read, &source);
    std::int32_t v = 0;
    ASSERT_EQ(read_whole(in, v), ReadStatus::ok);
    EXPECT_EQ(v, 45);
    EXPECT_EQ(source.unread(in), " 6");
}

TEST(ReadWholeStream, ReportsAReadError)
{
    auto failing = [](void*, char*, std::size_t) -> long {
        errno = EIO;
        return -1;
    };
    Input in(failing, nullptr);
    std::int32_t v;
    EXPECT_EQ(read_whole(in, v), ReadStatus::failed);
    EXPECT_EQ(in.error(), EIO);
}

} // namespace
