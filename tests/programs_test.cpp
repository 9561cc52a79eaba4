/*
 * Checks the command-line programs from outside: a test starts a built program with chosen input
 * and compares its output, messages, exit status or file position. Tables of Case and
 * NextReaderCase feed two parameterised tests, and separate tests cover offsets far into a file, a
 * very large count, a number with many divisors, and output that cannot be written. Names go
 * through program_path and runs through the functions of process.hpp, so the same tables serve
 * POSIX and Windows, with text_mode adapting the expected line endings.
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

// GoogleTest finds this by the parameter's type and uses it to show the case in its reports. The
// input is cut at 60 characters because some cases, such as the 128 values below, are long.
void PrintTo(const Case& c, std::ostream* os) { *os << c.program << " <<< \"" << c.input.substr(0, 60) << '"'; }

// Each program run as a user runs it, input through a pipe.
TEST_P(Program, PrintsExactlyThis)
{
    const Case& c = GetParam();
    Outcome r = run_program(program_path(c.program), c.input);
    // The tables hold plain \n; text_mode turns it into the line ending that the program's output
    // has on this platform.
    EXPECT_EQ(r.out, text_mode(c.out));
    EXPECT_EQ(r.err, text_mode(c.err));
    EXPECT_EQ(r.status, c.status);
}

namespace {

std::string count_128_with_one_1()
{
    // The mean is 1/128 = 0.0078125, exactly halfway between two results of six decimals. The case
    // expects 0.007813, rounded away from zero; rounding halves to even would print 0.007812.
    std::string s = "128\n1";
    for (int i = 0; i < 127; ++i)
        s += " 0";
    return s;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tallymean, Program, testing::Values(
    Case{"tallymean", "3 10 20 30", "20.000000"},
    Case{"tallymean", "2 1 2", "1.500000"},
    Case{"tallymean", "3 1 1 2", "1.333333"},
    Case{"tallymean", "3 1 1 1", "1.000000"},
    Case{"tallymean", "2 -1 -2", "-1.500000"},
    Case{"tallymean", "1 2147483647", "2147483647.000000"},
    Case{"tallymean", "0", "-1.#IND00"},
    Case{"tallymean", "-5 1 2", "-1.#IND00"},
    Case{"tallymean", count_128_with_one_1(), "0.007813"},
    Case{"tallymean", "3\n10\n\n20\t30\n", "20.000000"},
    Case{"tallymean", "2 1 2 x y z", "1.500000"},
    // No 32-bit wrap-around, and one rounding of the exact quotient.
    Case{"tallymean", "2 2147483647 2147483647", "2147483647.000000"},
    Case{"tallymean", "3 -2147483648 -2147483648 -2147483648", "-2147483648.000000"},
    Case{"tallymean", "3 2147483647 2147483647 2147483646", "2147483646.666667"},
    Case{"tallymean", "2 -1 0", "-0.500000"},
    Case{"tallymean", "2 -1 1", "0.000000"},
    Case{"tallymean", "2 4294967297 3", "2.000000"}, // the first value reads as 1
    Case{"tallymean", "", "", "tallymean: the count is missing: the input ended\n", 1},
    Case{"tallymean", "five 1", "", "tallymean: the count is not a whole number\n", 1},
    Case{"tallymean", "5 1 2 x 4 5", "", "tallymean: value 3 of 5 is not a whole number\n", 1},
    Case{"tallymean", "5 1 2", "", "tallymean: the input ended after 2 of 5 values\n", 1},
    Case{"tallymean", "3\n", "", "tallymean: the input ended after 0 of 3 values\n", 1},
    Case{"tallymean", "2147483647 1 2 3", "", "tallymean: the input ended after 3 of 2147483647 values\n", 1},
    Case{"tallymean", "2 1 -", "", "tallymean: value 2 of 2 is not a whole number\n", 1}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pursecheck, Program, testing::Values(
    Case{"pursecheck", "100 0", "You can buy the Mobile."},
    Case{"pursecheck", "99 99", "you cannot buy the Mobile."},
    Case{"pursecheck", "99 100", "You can buy the Mobile."},
    Case{"pursecheck", "0 10000", "You can buy the Mobile."},
    Case{"pursecheck", "100 -1", "you cannot buy the Mobile."},
    Case{"pursecheck", "-5 0", "you cannot buy the Mobile."},
    Case{"pursecheck", "100-1", "you cannot buy the Mobile."},
    Case{"pursecheck", "99+100", "You can buy the Mobile."},
    Case{"pursecheck", "99\n\n 99\n", "you cannot buy the Mobile."},
    Case{"pursecheck", "0 9999", "you cannot buy the Mobile."},
    Case{"pursecheck", "101 -100", "You can buy the Mobile."},
    Case{"pursecheck", "-1 10100", "You can buy the Mobile."},
    Case{"pursecheck", "200 -10001", "you cannot buy the Mobile."},
    // Amounts past 32 bits are not wrapped round.
    Case{"pursecheck", "30000000 0", "You can buy the Mobile."},
    Case{"pursecheck", "-21474837 -100", "you cannot buy the Mobile."},
    Case{"pursecheck", "2147483647 2147483647", "You can buy the Mobile."},
    Case{"pursecheck", "-2147483648 2147483647", "you cannot buy the Mobile."},
    // Each number is still read modulo 2^32: 4294967396 is 100.
    Case{"pursecheck", "4294967396 0", "You can buy the Mobile."},
    Case{"pursecheck", "", "", "pursecheck: the first number is missing: the input ended\n", 1},
    Case{"pursecheck", "100", "", "pursecheck: the second number is missing: the input ended\n", 1},
    Case{"pursecheck", "$100 0", "", "pursecheck: the first number is not a whole number\n", 1},
    Case{"pursecheck", "100 zero", "", "pursecheck: the second number is not a whole number\n", 1}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Divwalk, Program, testing::Values(
    Case{"divwalk", "45", "3,5,9,15,Total odd factorial is = 4\n"},
    Case{"divwalk", "12", "3,Total odd factorial is = 1\n"},
    Case{"divwalk", "9", "3,Total odd factorial is = 1\n"},
    Case{"divwalk", "13", "Total odd factorial is = 0\n"},
    Case{"divwalk", "16", "Total odd factorial is = 0\n"},
    Case{"divwalk", "2", "Total odd factorial is = 0\n"},
    Case{"divwalk", "1", "Total odd factorial is = 0\n"},
    Case{"divwalk", "0", "Total odd factorial is = 0\n"},
    Case{"divwalk", "-45", "Total odd factorial is = 0\n"},
    Case{"divwalk", "3", "Total odd factorial is = 0\n"},
    Case{"divwalk", " \n 45 99", "3,5,9,15,Total odd factorial is = 4\n"},
    Case{"divwalk", "2147483647", "Total odd factorial is = 0\n"},
    Case{"divwalk", "2147483648", "Total odd factorial is = 0\n"}, // reads as -2147483648
    Case{"divwalk", "", "", "divwalk: the number is missing: the input ended\n", 1},
    Case{"divwalk", "forty", "", "divwalk: the number is not a whole number\n", 1}));
// clang-format on

// With standard input redirected from a file, a program takes from it
// just the characters of its numbers, the character after the last one
// not included, and leaves the rest for whoever reads the file next.
struct NextReaderCase {
    const char* program;
    std::string file;
    std::string out;
    // What the next reader must get. These bytes come raw from the file, so the test compares them
    // without text_mode.
    std::string rest;
    int status = 0;
};

void PrintTo(const NextReaderCase& c, std::ostream* os) { *os << c.program << " < \"" << c.file.substr(0, 40) << '"'; }

// A fixture of its own, since a fixture has one parameter type and Program already has Case.
class NextReader : public testing::TestWithParam<NextReaderCase> {};

TEST_P(NextReader, GetsWhatTheProgramDidNotTake)
{
    const NextReaderCase& c = GetParam();
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // The part after the slash is the case's index, so "GetsWhatTheProgramDidNotTake/3" gives
    // next-reader-3.txt, and cases run in parallel do not overwrite each other's file.
    std::string file = "next-reader-" + name.substr(name.find('/') + 1) + ".txt";
    // The temporary stream is destroyed at the semicolon, which flushes and closes the file before
    // the program opens it. Binary mode keeps the bytes, and so the offsets, as given.
    std::ofstream(file, std::ios::binary) << c.file;
    Outcome r = run_before_next_reader(program_path(c.program), file);
    std::remove(file.c_str());
    EXPECT_EQ(r.out, text_mode(c.out) + c.rest);
    EXPECT_EQ(r.status, c.status);
}

// More than one read block of the programs (256 KiB) before the rest.
std::string many_ones(int count)
{
    // Each value adds two bytes: 200000 of them after the six-digit count make 400006 bytes, past
    // the 262144 of one block, so the unread rest does not lie in the first block.
    std::string s = std::to_string(count);
    for (int i = 0; i < count; ++i)
        s += "\n1";
    return s;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(AllPrograms, NextReader, testing::Values(
    NextReaderCase{"tallymean", "2 1 2 rest", "1.500000", " rest"},
    NextReaderCase{"tallymean", "2 1 2\n3 4\n", "1.500000", "\n3 4\n"},
    NextReaderCase{"tallymean", many_ones(200000) + " 7\nnext line\n", "1.000000", " 7\nnext line\n"},
    NextReaderCase{"tallymean", "0 5 6", "-1.#IND00", " 5 6"},
    NextReaderCase{"tallymean", "3 1 x 2", "", "x 2", 1},
    NextReaderCase{"pursecheck", "99 99\nnext line\n", "you cannot buy the Mobile.", "\nnext line\n"},
    NextReaderCase{"pursecheck", "99 99\n", "you cannot buy the Mobile.", "\n"}, // one byte left
    NextReaderCase{"pursecheck", "100 zero", "", "zero", 1},
    NextReaderCase{"divwalk", std::string(300000, ' ') + "45 99", "3,5,9,15,Total odd factorial is = 4\n", " 99"},
    NextReaderCase{"halfprod", "3 4 rest", "6.000000", " rest"},
    NextReaderCase{"halfprod", "3 1e+ 2", "1.500000", " 2"}, // the e+ is taken with its number
    NextReaderCase{"halfprod", "3 x 4", "", "x 4", 1}));
// clang-format on

// The same far into a large file, past 2 GiB and past 4 GiB, where 32-bit
// file offsets end: the programs read from there and move back there.
TEST(NextReader, GetsWhatTheProgramDidNotTakeFarIntoAFile)
{
    struct Far {
        const char* program;
        std::string text;
        std::string out;
        // Bytes from the start of text to the end of the last number the program reads: 5 in "2 1
        // 5 rest", 2 in "45 99".
        long long taken;
    };
    const Far cases[] = {{"tallymean", "2 1 5 rest", "3.000000", 5},
                         {"pursecheck", "99 99\nrest", "you cannot buy the Mobile.", 5},
                         {"divwalk", "45 99", "3,5,9,15,Total odd factorial is = 4\n", 2},
                         {"halfprod", "3 4 rest", "6.000000", 3}};
    const std::string file = "next-reader-far.txt";
    // The offsets are 2147483653 and 4294967301. Cut to a signed 32-bit value they would become
    // -2147483643 and 5, so a program with such offsets could not end at the expected place.
    for (long long offset : {(1LL << 31) + 5, (1LL << 32) + 5}) {
        for (const Far& c : cases) {
            // write_at starts the file anew, so no longer text from the case before stays behind
            // this one.
            write_at(file, offset, c.text);
            Outcome r = run_program(program_path(c.program), "", RunOptions().input_from(file, offset));
            EXPECT_EQ(r.out, text_mode(c.out)) << c.program << " at " << offset;
            EXPECT_EQ(r.status, 0) << c.program << " at " << offset;
            // A program that read a block ahead must have moved back, or this would be the end of
            // the file instead of the end of its last number.
            EXPECT_EQ(r.stdin_offset, offset + c.taken) << c.program << " at " << offset;
        }
    }
    std::remove(file.c_str());
}

TEST(Divwalk, ListsEveryOddDivisorOfALargeNumber)
{
    Outcome r = run_program(program_path("divwalk"), "2147483646");
    // These 24 characters are the first nine divisors in rising order: 3, 7 and 9 take two each
    // with their comma, the other six take three each.
    EXPECT_EQ(r.out.substr(0, 24), "3,7,9,11,21,31,33,63,77,");
    // 2 * 3^2 * 7 * 11 * 31 * 151 * 331: its odd part has 96 divisors, 1 not counted.
    EXPECT_EQ(r.out.find("715827882"), std::string::npos); // a divisor, but even
    // The two largest come last: 1073741823 is half the number, and 357913941 a third of that. The
    // total is 96 - 1 = 95; the number itself is even, so it is not among the 96.
    EXPECT_NE(r.out.find(text_mode(",357913941,1073741823,Total odd factorial is = 95\n")), std::string::npos);
}

// The loop over the values ends at the top of the 32-bit range: 2^31 - 1
// values through a pipe, about 4.3 GB, and the text after them unread.
TEST(Tallymean, EndsAfterTheLargestCount)
{
#ifdef _WIN32
    GTEST_SKIP() << "4.3 GB through Wine's pipes takes many minutes";
#else
    // The repeats come to 2147483647 * 2 = 4294967294 bytes. A loop counter that has to pass the
    // count before it stops would overflow a 32-bit int here.
    Outcome r = run_program(program_path("tallymean"), "2147483647\n", RunOptions().then_repeating("1\n", 2147483647));
    EXPECT_EQ(r.out, "1.000000");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
#endif
}

TEST(Programs, ReportAWriteError)
{
#ifdef _WIN32
    GTEST_SKIP() << "no device that refuses writes, like /dev/full, on Windows";
#endif
    // One input serves all three: tallymean reads a count of 2 and two values, pursecheck the
    // first two numbers and divwalk the first. Each then has a result to write, which /dev/full
    // refuses with ENOSPC.
    for (const char* program : {"tallymean", "pursecheck", "divwalk"}) {
        Outcome r = run_program(program_path(program), "2 100 100", RunOptions().output_to("/dev/full"));
        EXPECT_EQ(r.err, std::string(program) + ": write error: " + std::strerror(ENOSPC) + "\n");
        EXPECT_EQ(r.status, 1);
    }
}

} // namespace
