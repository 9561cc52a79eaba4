#include "process.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

TEST(HalfprodOnAConsole, WaitsForOneKey)
{
    GTEST_SKIP() << "these tests drive a POSIX terminal; on Windows the key wait is tried in Wine's console "
                    "by HalfprodOnWineConsole, and the choice of key events is tested in ConsoleKey";
}

#else

const std::string halfprod = HALFPROD_PATH;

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

// On a terminal of the test's own.

TEST(HalfprodOnATerminal, ShowsTheAreaThenWaitsForOneKeyNotEchoed)
{
    Pty pty;
    std::string before = pty.mode();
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
    EXPECT_EQ(pty.mode(), before);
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
    std::string before = pty.mode();
    std::string input = "3 4";
    pty.start(halfprod, PtyStart().input(input)); // input from a pipe: the key still comes from the terminal
    pty.wait_until_raw();
    pty.type(GetParam().key + GetParam().next);
    Outcome r = pty.wait();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(pty.queued_input(), static_cast<int>(GetParam().next.size()));
    EXPECT_EQ(pty.mode(), before);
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
    pty.start(halfprod, PtyStart().input(input));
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
    std::string before = pty.mode();
    std::string input = "3 4";
    std::string output = temp_file("");
    pty.start(halfprod, PtyStart().input(input).output_to(output));
    pty.wait_until_raw();
    EXPECT_EQ(contents(output), ""); // to a file, the area is written at the end
    pty.terminate(GetParam());
    Outcome r = pty.wait();
    EXPECT_EQ(r.signal, GetParam());
    EXPECT_EQ(pty.mode(), before);
    EXPECT_EQ(contents(output), "6.000000");
    std::remove(output.c_str());
}

INSTANTIATE_TEST_SUITE_P(Signals, HalfprodSignal, testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT));

TEST(HalfprodOnATerminal, KeepsAnIgnoredHangUpIgnored)
{
    Pty pty;
    std::string input = "3 4";
    pty.start(halfprod, PtyStart().input(input).ignoring_hangup());
    pty.wait_until_raw();
    pty.terminate(SIGHUP);
    usleep(300'000); // a program that caught it would have ended by now, or will below
    EXPECT_TRUE(pty.still_running());
    pty.type("k");
    Outcome r = pty.wait();
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 0);
}

// Ctrl-D at the start of a line ends the input; after a line's text it
// sends the text without a line break.
TEST(HalfprodOnATerminal, PrintsAtOnceWhenTheInputEndsAfterTheHeight)
{
    Pty pty;
    pty.start(halfprod);
    pty.type("3 4\x04\x04"); // a reader that read again after the end would wait for a third
    pty.read_screen_until("6.000000");
    pty.wait_until_raw();
    pty.type("k");
    EXPECT_EQ(pty.wait().status, 0);
}

// Any program that reads a terminal.
TEST(ReadingATerminal, ReportsAReadErrorRightAfterALoneSign)
{
    Pty pty;
    std::string errors = temp_file("");
    pty.start(TALLYMEAN_PATH, PtyStart().errors_to(errors).ignoring_hangup());
    pty.type("-\x04");          // the sign alone, sent without a line break
    pty.read_screen_until("-"); // its echo: the terminal has it
    pty.wait_until_input_taken();
    pty.hang_up(); // the read of what follows the sign fails
    Outcome r = pty.wait();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(contents(errors), "tallymean: read error: Input/output error\n");
    std::remove(errors.c_str());
}

#endif

} // namespace
