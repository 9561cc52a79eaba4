/*
 * Runs the built halfprod on given input and compares its standard output, its error text and its
 * exit status with what is expected. The two tables feed rows to the parameterized Program suite,
 * one for inputs that yield an area and one for inputs that are refused. The tests after them call
 * run_program() directly, because they replace a pipe with a file or a device.
 */
#include "process.hpp"
#include "program_case.hpp"
#include "program_paths.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Set during static initialization, before a test body runs, and shared by the tests that start
// the program themselves; the table rows give the bare name instead.
const std::string halfprod = program_path("halfprod");

} // namespace

// Through a pipe, in a session without a terminal: the key wait returns
// at once and the area is the whole output.
// clang-format off
INSTANTIATE_TEST_SUITE_P(HalfprodPrints, Program, testing::Values(
    Case{"halfprod", "3 4", "6.000000"},
    Case{"halfprod", "3.3 7.7", "12.705000"},
    Case{"halfprod", "12.3 45.6", "280.439995"},
    Case{"halfprod", "1.1 18", "9.900000"},
    Case{"halfprod", "0.125 0.125", "0.007813"},
    Case{"halfprod", "-3 4", "-6.000000"},
    Case{"halfprod", "-3 0", "0.000000"},
    Case{"halfprod", "1e2 2", "100.000000"},
    Case{"halfprod", "3\n\n4\n", "6.000000"},
    Case{"halfprod", "1e39 2", "1.#INF00"},
    Case{"halfprod", "-1e39 2", "-1.#INF00"},
    Case{"halfprod", "1e39 0", "-1.#IND00"},
    Case{"halfprod", "0 -1e39", "-1.#IND00"},
    Case{"halfprod", "1e-40 1e38", "0.005000"},
    Case{"halfprod", "3e38 3e38", "45000000164932673000000000000000000000000000000000000000000000000000000000000.000000"},
    // 12 integer digits: 762078070225.828125 exactly, 17 digits shown.
    Case{"halfprod", "1234567.1 1234567.3", "762078070225.828130"},
    Case{"halfprod", "999999.9 2000000.3", "999999999999.984380"},
    Case{"halfprod", "-1e-45 1", "-0.000000"},
    Case{"halfprod", "3 4 and then words", "6.000000"},
    Case{"halfprod", "16777219 2", "16777220.000000"},
    Case{"halfprod", "3\r\n4\r\n", "6.000000"},
    Case{"halfprod", "3 4\x1a", "6.000000"}));

// Nothing on standard output, a message and status 1.
INSTANTIATE_TEST_SUITE_P(HalfprodRefuses, Program, testing::Values(
    Case{"halfprod", "", "", "halfprod: the base is missing: the input ended\n", 1},
    Case{"halfprod", " \n ", "", "halfprod: the base is missing: the input ended\n", 1},
    Case{"halfprod", "3", "", "halfprod: the height is missing: the input ended\n", 1},
    Case{"halfprod", "abc 4", "", "halfprod: the base is not a number\n", 1},
    Case{"halfprod", "3 four", "", "halfprod: the height is not a number\n", 1},
    Case{"halfprod", "inf 2", "", "halfprod: the base is not a number\n", 1},
    Case{"halfprod", "- 2", "", "halfprod: the base is not a number\n", 1},
    Case{"halfprod", "3 \x1a", "", "halfprod: the height is not a number\n", 1}));
// clang-format on

namespace {

TEST(Halfprod, ReadsFromAFile)
{
    std::string input = "halfprod-input.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it. Binary mode keeps each CR LF as two bytes on Windows too.
    std::ofstream(input, std::ios::binary) << "12.3\r\n45.6\r\n";
    Outcome r = run_program(halfprod, "", RunOptions().input_from(input));
    EXPECT_EQ(r.out, "280.439995");
    EXPECT_EQ(r.status, 0);
    // The checks above are EXPECT, not ASSERT, so a mismatch still reaches this removal.
    std::remove(input.c_str());
}

TEST(Halfprod, ReportsAWriteError)
{
#ifdef _WIN32
    GTEST_SKIP() << "no device that refuses writes, like /dev/full, on Windows";
#else
    // /dev/full opens normally and fails each write with ENOSPC, so the error arises when the area
    // is written.
    Outcome r = run_program(halfprod, "3 4", RunOptions().output_to("/dev/full"));
    EXPECT_EQ(r.err, std::string("halfprod: write error: ") + std::strerror(ENOSPC) + "\n");
    EXPECT_EQ(r.status, 1);
#endif
}

} // namespace
