#include "process.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <termios.h>
#include <unistd.h>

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
                    Case{"3e38 3e38", "45000000164932673000000000000000000000000000000000000000000000000000000000000.000000"},
                    // 12 integer digits: 762078070225.828125 exactly, 17 digits shown.
                    Case{"1234567.1 1234567.3", "762078070225.828130"},
                    Case{"999999.9 2000000.3", "999999999999.984380"},
                    Case{"-1e-45 1", "-0.000000"}, Case{"3 4 and then words", "6.000000"},
                    Case{"16777219 2", "16777220.000000"}));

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
    EXPECT_EQ(r.err, GetParam().message);
    EXPECT_EQ(r.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, HalfprodRefuses,
                         testing::Values(BadCase{"", "halfprod: the base is missing: the input ended\n"},
                                         BadCase{" \n ", "halfprod: the base is missing: the input ended\n"},
                                         BadCase{"3", "halfprod: the height is missing: the input ended\n"},
                                         BadCase{"abc 4", "halfprod: the base is not a number\n"},
                                         BadCase{"3 four", "halfprod: the height is not a number\n"},
                                         BadCase{"inf 2", "halfprod: the base is not a number\n"},
                                         BadCase{"- 2", "halfprod: the base is not a number\n"}));

std::string temp_file(const std::string& content)
{
    char name[] = "/tmp/halfprod-test-XXXXXX";
    int fd = mkstemp(name);
    EXPECT_EQ(write(fd, content.data(), content.size()), static_cast<long>(content.size()));
    close(fd);
    return name;
}

std::string contents(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(Halfprod, ReadsFromAFile)
{
    std::string input = temp_file("12.3\n45.6\n");
    Outcome r = run_program(halfprod, "", {.stdin_file = input, .stdout_file = ""});
    EXPECT_EQ(r.out, "280.439995");
    EXPECT_EQ(r.status, 0);
    std::remove(input.c_str());
}

TEST(Halfprod, ReportsAWriteError)
{
    Outcome r = run_program(halfprod, "3 4", {.stdin_file = "", .stdout_file = "/dev/full"});
    EXPECT_EQ(r.err, "halfprod: write error: No space left on device\n");
    EXPECT_EQ(r.status, 1);
}

// On a terminal of the test's own.

TEST(HalfprodOnATerminal, ShowsTheAreaThenWaitsForOneKeyNotEchoed)
{
    Pty pty;
    unsigned long before = pty.lflag();
    pty.start(halfprod);
    pty.type("3 4\n");
    pty.read_screen_until("6.000000");
    pty.wait_until_raw();
    EXPECT_TRUE(pty.still_running());
    pty.type("q");
    Outcome r = pty.wait();
    EXPECT_EQ(r.status, 0);
    std::string after_area = pty.screen.substr(pty.screen.find("6.000000") + 8);
    EXPECT_EQ(after_area.find('q'), std::string::npos) << "the key was echoed";
    EXPECT_EQ(pty.lflag(), before);
    EXPECT_EQ(pty.queued_input(), 0);
}

struct KeyCase {
    const char* name;
    std::string key;  // the bytes of one key press
    std::string next; // typed at once after it; must be left in the queue
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class HalfprodKey : public testing::TestWithParam<KeyCase> {};

TEST_P(HalfprodKey, IsTakenWholeAndAlone)
{
    Pty pty;
    unsigned long before = pty.lflag();
    std::string input = "3 4";
    pty.start(halfprod, &input); // input from a pipe: the key still comes from the terminal
    pty.wait_until_raw();
    pty.type(GetParam().key + GetParam().next);
    Outcome r = pty.wait();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(pty.queued_input(), static_cast<int>(GetParam().next.size()));
    EXPECT_EQ(pty.lflag(), before);
    EXPECT_EQ(pty.screen, "6.000000");
}

INSTANTIATE_TEST_SUITE_P(Keys, HalfprodKey,
                         testing::Values(KeyCase{"Letter", "x", "y"}, KeyCase{"CursorUp", "\x1b[A", "z"},
                                         KeyCase{"F5", "\x1b[15~", "z"}, KeyCase{"F1", "\x1bOP", "z"},
                                         KeyCase{"Utf8Letter", "\xc3\xa9", "z"}, KeyCase{"Euro", "\xe2\x82\xac", ""},
                                         KeyCase{"CtrlC", "\x03", "z"}, KeyCase{"CtrlZ", "\x1a", ""},
                                         KeyCase{"CtrlS", "\x13", ""}, KeyCase{"CtrlBackslash", "\x1c", ""},
                                         KeyCase{"Enter", "\r", "z"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HalfprodOnATerminal, TakesAKeyTypedAhead)
{
    Pty pty;
    // The rest of the height's line is standard input's; the next line
    // is typed ahead and ends the wait.
    pty.start(halfprod);
    pty.type("3 4 more\nk");
    Outcome r = pty.wait();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(pty.queued_input(), 0);
}

TEST(HalfprodOnATerminal, WaitsAfterAnErrorToo)
{
    Pty pty;
    std::string input = "3 x";
    pty.start(halfprod, &input);
    pty.read_screen_until("halfprod: the height is not a number");
    pty.wait_until_raw();
    EXPECT_TRUE(pty.still_running());
    pty.type(" ");
    EXPECT_EQ(pty.wait().status, 1);
}

class HalfprodSignal : public testing::TestWithParam<int> {};

TEST_P(HalfprodSignal, WhileWaitingRestoresTheModeAndKeepsTheOutput)
{
    Pty pty;
    unsigned long before = pty.lflag();
    std::string input = "3 4";
    std::string output = temp_file("");
    pty.start(halfprod, &input, output);
    pty.wait_until_raw();
    EXPECT_EQ(contents(output), ""); // to a file, the area is written at the end
    pty.terminate(GetParam());
    Outcome r = pty.wait();
    EXPECT_EQ(r.signal, GetParam());
    EXPECT_EQ(pty.lflag(), before);
    EXPECT_EQ(contents(output), "6.000000");
    std::remove(output.c_str());
}

INSTANTIATE_TEST_SUITE_P(Signals, HalfprodSignal, testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT));

} // namespace
