#include "process.hpp"
#include "program_paths.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>
#endif

namespace {

#ifdef _WIN32

TEST(HalfprodOnAConsole, WaitsForOneKey)
{
    GTEST_SKIP() << "these tests drive a POSIX terminal; on Windows the key wait is tried in Wine's console "
                    "by HalfprodOnWineConsole, and the choice of key events is tested in ConsoleKey";
}

#else

const std::string halfprod = program_path("halfprod");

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

// Whether the program has ended within a generous deadline; if not, it is
// still waiting, and the test ends it.
bool ends_by_itself(Pty& pty)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pty.still_running() && std::chrono::steady_clock::now() < deadline)
        usleep(2000);
    return !pty.still_running();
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
    ASSERT_TRUE(ends_by_itself(pty)) << "the wait went on after the key";
    Outcome r = pty.wait();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(pty.queued_input(), static_cast<int>(GetParam().next.size()));
    EXPECT_EQ(pty.mode(), before);
    EXPECT_EQ(pty.screen, "6.000000");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, HalfprodKey, testing::Values(
    KeyCase{"Letter", "x", "y"},
    KeyCase{"CursorUp", "\x1b[A", "z"},
    KeyCase{"F5", "\x1b[15~", "z"},
    KeyCase{"F1", "\x1bOP", "z"},
    KeyCase{"Utf8Letter", "\xc3\xa9", "z"},
    KeyCase{"Euro", "\xe2\x82\xac", ""},
    KeyCase{"CtrlC", "\x03", "z"},
    KeyCase{"CtrlZ", "\x1a", ""},
    KeyCase{"CtrlS", "\x13", ""},
    KeyCase{"CtrlBackslash", "\x1c", ""},
    KeyCase{"Enter", "\r", "z"},
    KeyCase{"LinuxConsoleF1", "\x1b[[A", "z"},
    KeyCase{"LinuxConsoleF5", "\x1b[[E", "z"},
    // Keys that are incomplete on their own, typed alone: the wait for
    // the rest of a key is brief, and then ends with the key as it is.
    KeyCase{"LoneEsc", "\x1b", ""},
    KeyCase{"Utf8LeadAlone", "\xc3", ""},
    KeyCase{"EscBracketAlone", "\x1b[", ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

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

// Whether what /proc says a process sleeps in is pselect's sleep.
bool sleeps_in_select(const std::string& in)
{
    return in.find("select") != std::string::npos || in.find("poll_schedule") != std::string::npos;
}

// Where /proc says the program sleeps, once that is pselect (or, if it
// never says so within a generous deadline, where it last said; "" at
// once where there is no /proc).
std::string sleep_in_the_wait(Pty& pty)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string in;
    while (!sleeps_in_select(in = pty.sleeping_in()) && !in.empty() && std::chrono::steady_clock::now() < deadline)
        usleep(2000);
    return in;
}

// A signal that ends the wait ends it without a key: a key typed at the
// same moment is left in the queue for the next reader. The program is
// stopped in its sleep (anywhere else it would find the key first), the
// key is typed and the signal sent, and when it goes on it finds both at
// once. A wait that went on after the signal as if a first byte had come
// would take that byte from whatever its stack held, and the key with it
// where the byte starts a longer key; memcheck sees the byte that no read
// gave, whatever it is.
struct Watcher {
    const char* name;
    std::vector<std::string> command; // the words that start the program
};

void PrintTo(const Watcher& w, std::ostream* os) { *os << w.name; }

const std::vector<std::string> memcheck = {"/usr/bin/valgrind", "-q", "--error-exitcode=99",
                                           "--exit-on-first-error=yes"};

// Whether memcheck runs this build's halfprod here: not where valgrind is
// missing, nor under an emulator, nor where a sanitizer built it.
bool memcheck_runs_halfprod()
{
    if (programs_run_emulated() || access(memcheck[0].c_str(), X_OK) != 0)
        return false;
    std::string command = "printf '3 4' |";
    for (const std::string& word : memcheck)
        command += " " + word;
    command += " '" + halfprod + "' 2>/dev/null";
    FILE* run = popen(command.c_str(), "r");
    if (run == nullptr)
        return false;
    std::string output;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, run))
        output.append(buffer, n);
    return pclose(run) == 0 && output == "6.000000";
}

class HalfprodWaitEndedBySignal : public testing::TestWithParam<Watcher> {};

TEST_P(HalfprodWaitEndedBySignal, LeavesAKeyTypedAtTheSameMomentQueued)
{
    if (!GetParam().command.empty() && !memcheck_runs_halfprod())
        GTEST_SKIP() << "memcheck does not run this build's programs here";
    Pty pty;
    std::string before = pty.mode();
    std::string input = "3 4";
    std::string output = temp_file("");
    pty.start(halfprod, PtyStart().input(input).output_to(output).started_by(GetParam().command));
    pty.wait_until_raw();
    if (std::string in = sleep_in_the_wait(pty); !sleeps_in_select(in)) {
        pty.type("k");
        pty.wait();
        std::remove(output.c_str());
        GTEST_SKIP() << "/proc does not say that the program sleeps in pselect (it says \"" << in << "\")";
    }
    ASSERT_EQ(kill(pty.pid, SIGSTOP), 0);
    siginfo_t stopped = {};
    while (waitid(P_PID, static_cast<id_t>(pty.pid), &stopped, WSTOPPED) != 0)
        ASSERT_EQ(errno, EINTR);
    pty.type("k");
    pty.wait_until_queued(1); // the terminal has it before the program goes on
    pty.terminate(SIGTERM);
    ASSERT_EQ(kill(pty.pid, SIGCONT), 0);
    Outcome r = pty.wait();
    EXPECT_EQ(r.signal, SIGTERM) << "ended with status " << r.status << "; the terminal shows \"" << pty.screen << '"';
    EXPECT_EQ(pty.queued_input(), 1) << "the key was taken";
    EXPECT_EQ(pty.mode(), before);
    EXPECT_EQ(contents(output), "6.000000");
    std::remove(output.c_str());
}

INSTANTIATE_TEST_SUITE_P(Watchers, HalfprodWaitEndedBySignal,
                         testing::Values(Watcher{"Plainly", {}}, Watcher{"UnderMemcheck", memcheck}),
                         [](const auto& info) { return std::string(info.param.name); });

// The signal mask and handlers around the key wait: the wait catches the
// ending signals and sleeps with them unblocked, even where the program
// was started with them blocked; afterwards the mask and the handlers are
// the inherited ones again.

TEST(HalfprodSignals, EndsByASignalThatItWasStartedWithBlocked)
{
    Pty pty;
    std::string input = "3 4";
    std::string output = temp_file("");
    pty.start(halfprod, PtyStart().input(input).output_to(output).blocking({SIGTERM, SIGHUP, SIGINT, SIGQUIT}));
    pty.wait_until_raw();
    pty.terminate(SIGTERM);
    EXPECT_TRUE(ends_by_itself(pty)) << "the signal was left blocked during the wait";
    pty.type("k");
    Outcome r = pty.wait();
    EXPECT_EQ(r.signal, SIGTERM);
    EXPECT_EQ(contents(output), "6.000000");
    std::remove(output.c_str());
}

// The signals of a process's thread now, from one read of /proc, one bit
// a signal: all 0 where /proc does not say.
struct SignalsNow {
    std::uint64_t blocked = 0; // SigBlk
    std::uint64_t pending = 0; // SigPnd and ShdPnd: the thread's and the process's
};

SignalsNow signals_now(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    SignalsNow now;
    std::string line;
    while (std::getline(status, line)) {
        std::string field = line.substr(0, line.find(':') + 1);
        if (field == "SigBlk:")
            now.blocked = std::stoull(line.substr(7), nullptr, 16);
        else if (field == "SigPnd:" || field == "ShdPnd:")
            now.pending |= std::stoull(line.substr(7), nullptr, 16);
    }
    return now;
}

std::uint64_t blocked_now(int pid) { return signals_now(pid).blocked; }

std::uint64_t bit_of(int signal) { return std::uint64_t{1} << (signal - 1); }

TEST(HalfprodSignals, SleepWithTheInheritedMaskLessTheEndingSignalsThatItCatches)
{
    if (programs_run_emulated())
        GTEST_SKIP() << "under qemu-user /proc shows qemu's own mask";
    // Started with two signals that do not end the wait blocked, and two
    // ending ones, one of them ignored: the wait catches only the other.
    Pty pty;
    std::string input = "3 4";
    pty.start(halfprod, PtyStart().input(input).blocking({SIGPIPE, SIGUSR1, SIGHUP, SIGTERM}).ignoring_hangup());
    pty.wait_until_raw();
    std::string in = sleep_in_the_wait(pty);
    std::uint64_t mask = blocked_now(pty.pid);
    pty.type("k");
    EXPECT_EQ(pty.wait().status, 0);
    if (!sleeps_in_select(in))
        GTEST_SKIP() << "/proc does not say that the program sleeps in pselect (it says \"" << in << "\")";
    EXPECT_EQ(mask, bit_of(SIGPIPE) | bit_of(SIGUSR1) | bit_of(SIGHUP)) << std::hex << "SigBlk " << mask;
}

TEST(HalfprodSignals, KeepTheInheritedMaskAfterTheWait)
{
    // SIGPIPE blocked, and standard output a pipe that no one reads: the
    // write after the key fails with EPIPE, and SIGPIPE stays pending.
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    close(p[0]);
    Pty pty;
    std::string input = "3 4";
    std::string errors = temp_file("");
    pty.start(halfprod, PtyStart().input(input).output_to_fd(p[1]).errors_to(errors).blocking({SIGPIPE}));
    close(p[1]);
    pty.wait_until_raw();
    pty.type("k");
    Outcome r = pty.wait();
    EXPECT_EQ(r.signal, 0) << "ended by signal " << r.signal;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(contents(errors), std::string("halfprod: write error: ") + std::strerror(EPIPE) + "\n");
    std::remove(errors.c_str());
}

TEST(HalfprodSignals, LeaveTheOldHandlersAfterTheWait)
{
    // Standard output a full pipe: after the key, halfprod is held in its
    // write, and a SIGTERM then ends it as it would any program.
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    int flags = fcntl(p[1], F_GETFL);
    fcntl(p[1], F_SETFL, flags | O_NONBLOCK);
    std::string block(4096, 'x');
    while (write(p[1], block.data(), block.size()) > 0) {}
    fcntl(p[1], F_SETFL, flags); // the program shares this file's flags
    Pty pty;
    std::string input = "3 4";
    pty.start(halfprod, PtyStart().input(input).output_to_fd(p[1]));
    close(p[1]);
    pty.wait_until_raw();
    pty.type("k");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pty.sleeping_in().find("pipe_write") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        usleep(2000);
    if (std::string in = pty.sleeping_in(); in.find("pipe_write") == std::string::npos) {
        close(p[0]);
        GTEST_SKIP() << "/proc does not say that the program waits in its write (it says \"" << in << "\")";
    }
    pty.terminate(SIGTERM);
    char buffer[65536]; // read to the end, which lets a program that caught the signal finish its write
    while (read(p[0], buffer, sizeof buffer) > 0) {}
    close(p[0]);
    Outcome r = pty.wait();
    EXPECT_EQ(r.signal, SIGTERM);
}

TEST(HalfprodSignals, EndWithStatus128PlusTheSignalWhereRaisingItDoesNotEndIt)
{
    // As the first process of a new PID namespace, a signal with its
    // default action does not end halfprod.
    if (programs_run_emulated())
        GTEST_SKIP() << "qemu-user as the first process of a namespace waits for the signal forever";
    const std::vector<std::string> unshare = {"/usr/bin/unshare", "--user", "--map-root-user", "--pid", "--fork"};
    std::string try_it;
    for (const std::string& word : unshare)
        try_it += word + " ";
    if (std::system((try_it + "true >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "no user and PID namespaces here";
    Pty pty;
    std::string input = "3 4";
    std::string output = temp_file("");
    pty.start(halfprod, PtyStart().input(input).output_to(output).started_by(unshare));
    pty.wait_until_raw();
    std::string children =
        contents("/proc/" + std::to_string(pty.pid) + "/task/" + std::to_string(pty.pid) + "/children");
    ASSERT_FALSE(children.empty()) << "halfprod under unshare not found";
    kill(std::stoi(children), SIGTERM); // from outside its namespace, to its handler
    Outcome r = pty.wait();             // unshare ends with halfprod's status
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 128 + SIGTERM);
    EXPECT_EQ(contents(output), "6.000000");
    std::remove(output.c_str());
}

// Once a signal sent to the program can reach no handler in its sleep:
// it is held, pending while the program blocks it, or no longer pending
// (an ignored one is dropped, one caught is being handled). At once
// where /proc does not say; within a generous deadline where it says
// neither, or once the program has ended.
void wait_until_held_or_gone(Pty& pty, int signal)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pty.still_running() && std::chrono::steady_clock::now() < deadline) {
        SignalsNow now = signals_now(pty.pid);
        if ((now.pending & bit_of(signal)) == 0 || (now.blocked & bit_of(signal)) != 0)
            return;
        usleep(2000);
    }
}

// A hang-up sent while the program sleeps in its wait, with the hang-up
// ignored as nohup leaves it: a program that caught it would take it in
// its sleep and end by it, whether or not the key came first; one that
// keeps it ignored takes the key and ends with status 0.
TEST(HalfprodOnATerminal, KeepsAnIgnoredHangUpIgnored)
{
    Pty pty;
    std::string input = "3 4";
    pty.start(halfprod, PtyStart().input(input).ignoring_hangup());
    pty.wait_until_raw();
    sleep_in_the_wait(pty);
    pty.terminate(SIGHUP);
    wait_until_held_or_gone(pty, SIGHUP);
    pty.type("k");
    Outcome r = pty.wait();
    EXPECT_EQ(r.signal, 0) << "ended by the hang-up";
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

// Any program that reads a terminal: a read that fails right after a
// sign, or after a number's last digit, is a read error, and nothing is
// printed.
struct ReadErrorCase {
    const char* program;
    std::string typed; // sent without a line break; then the terminal hangs up
};

void PrintTo(const ReadErrorCase& c, std::ostream* os) { *os << c.program << " after \"" << c.typed << '"'; }

class ReadingATerminal : public testing::TestWithParam<ReadErrorCase> {};

TEST_P(ReadingATerminal, ReportsAReadErrorRightAfterTheLastCharacter)
{
    const ReadErrorCase& c = GetParam();
    Pty pty;
    std::string output = temp_file(""), errors = temp_file("");
    pty.start(program_path(c.program), PtyStart().output_to(output).errors_to(errors).ignoring_hangup());
    pty.type(c.typed + "\x04");     // Ctrl-D sends the text without a line break
    pty.read_screen_until(c.typed); // its echo: the terminal has it
    pty.wait_until_reading();       // a hang-up before the read would read as the end
    pty.hang_up();                  // the read of what follows fails
    Outcome r = pty.wait();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(contents(output), "");
    EXPECT_EQ(contents(errors), std::string(c.program) + ": read error: " + std::strerror(EIO) + "\n");
    std::remove(output.c_str());
    std::remove(errors.c_str());
}

INSTANTIATE_TEST_SUITE_P(Programs, ReadingATerminal,
                         testing::Values(ReadErrorCase{"tallymean", "-"}, ReadErrorCase{"tallymean", "2 1 45"},
                                         ReadErrorCase{"divwalk", "45"}, ReadErrorCase{"pursecheck", "99 99"}));

#endif

} // namespace
