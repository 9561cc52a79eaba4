#include "process.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

const std::string halfprod = HALFPROD_PATH;

struct Case {
    const char* input;
    const char* out;
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class HalfprodPrints : public testing::TestWithParam<Case> {};

// Through a pipe, in a session without a terminal: the key wait returns
// at once and the area is the whole output.
TEST_P(HalfprodPrints, TheAreaAndNothingElse)
{
    Outcome r = run_program(halfprod, GetParam().input);
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HalfprodPrints,
    testing::Values(Case{"3 4", "6.000000"}, Case{"3.3 7.7", "12.705000"}, Case{"12.3 45.6", "280.439995"},
                    Case{"1.1 18", "9.900000"}, Case{"0.125 0.125", "0.007813"}, Case{"-3 4", "-6.000000"},
                    Case{"-3 0", "0.000000"}, Case{"1e2 2", "100.000000"}, Case{"3\n\n4\n", "6.000000"},
                    Case{"1e39 2", "1.#INF00"}, Case{"-1e39 2", "-1.#INF00"}, Case{"1e39 0", "-1.#IND00"},
                    Case{"0 -1e39", "-1.#IND00"}, Case{"1e-40 1e38", "0.005000"},
                    Case{"3e38 3e38",
                         "45000000164932673000000000000000000000000000000000000000000000000000000000000.000000"},
                    // 12 integer digits: 762078070225.828125 exactly, 17 digits shown.
                    Case{"1234567.1 1234567.3", "762078070225.828130"},
                    Case{"999999.9 2000000.3", "999999999999.984380"}, Case{"-1e-45 1", "-0.000000"},
                    Case{"3 4 and then words", "6.000000"}, Case{"16777219 2", "16777220.000000"},
                    Case{"3\r\n4\r\n", "6.000000"}, Case{"3 4\x1a", "6.000000"}));

struct BadCase {
    const char* input;
    const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class HalfprodRefuses : public testing::TestWithParam<BadCase> {};

TEST_P(HalfprodRefuses, WithAMessageAndStatusOne)
{
    Outcome r = run_program(halfprod, GetParam().input);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_mode(GetParam().message));
    EXPECT_EQ(r.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, HalfprodRefuses,
                         testing::Values(BadCase{"", "halfprod: the base is missing: the input ended\n"},
                                         BadCase{" \n ", "halfprod: the base is missing: the input ended\n"},
                                         BadCase{"3", "halfprod: the height is missing: the input ended\n"},
                                         BadCase{"abc 4", "halfprod: the base is not a number\n"},
                                         BadCase{"3 four", "halfprod: the height is not a number\n"},
                                         BadCase{"inf 2", "halfprod: the base is not a number\n"},
                                         BadCase{"- 2", "halfprod: the base is not a number\n"},
                                         BadCase{"3 \x1a", "halfprod: the height is not a number\n"}));

TEST(Halfprod, ReadsFromAFile)
{
    std::string input = "halfprod-input.txt";
    std::ofstream(input, std::ios::binary) << "12.3\r\n45.6\r\n";
    Outcome r = run_program(halfprod, "", {.stdin_file = input, .stdout_file = "", .repeated = "", .repeat = 0});
    EXPECT_EQ(r.out, "280.439995");
    EXPECT_EQ(r.status, 0);
    std::remove(input.c_str());
}

TEST(Halfprod, ReportsAWriteError)
{
#ifdef _WIN32
    GTEST_SKIP() << "no device that refuses writes, like /dev/full, on Windows";
#else
    Outcome r =
        run_program(halfprod, "3 4", {.stdin_file = "", .stdout_file = "/dev/full", .repeated = "", .repeat = 0});
    EXPECT_EQ(r.err, "halfprod: write error: No space left on device\n");
    EXPECT_EQ(r.status, 1);
#endif
}

} // namespace
