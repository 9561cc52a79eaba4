/*
 * Runs built programs for the tests on POSIX and collects what they print and how they end. run()
 * works over pipes: it forks, feeds input on one thread while it reads both outputs, then reaps
 * the child; run_program() and run_before_next_reader() only choose its command. Pty does the same
 * over a pseudo-terminal: start() forks the program onto it, the wait_until functions poll the
 * state of the terminal or the process, and wait() reaps the child and drains the screen. Both
 * start the command that command_of() builds, and failed system calls in the test process mostly
 * surface as exceptions from check().
 */
#include "process.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The message takes errno as it stands on entry, so the condition passed in should end with the
// call whose failure is to be explained.
void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// A write may take only part of the text, above all on a pipe or terminal, so the loop goes on
// from the first byte not yet taken. It blocks while the receiver's buffer is full.
void write_all(int fd, const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        long n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        check(n > 0, "write");
        at += static_cast<std::size_t>(n);
    }
}

// Reaps the child, so a pid can be collected only once. Without WUNTRACED, waitpid() reports only
// a child that has ended: either it exited, or a signal ended it and status keeps its default of
// -1.
Outcome collect(int pid)
{
    Outcome r;
    int status;
    while (waitpid(pid, &status, 0) < 0)
        check(errno == EINTR, "waitpid");
    if (WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    else
        r.signal = WTERMSIG(status);
    return r;
}

// Programs built for another CPU run under its emulator, as the tests do.
// PROGRAM_EMULATOR in the environment names another, its words split at
// blanks: "qemu-x86_64-static -cpu Nehalem" runs them as on an older CPU.
#ifndef PROGRAM_EMULATOR
#define PROGRAM_EMULATOR ""
#endif

// The command that starts a built program.
std::vector<std::string> command_of(const std::string& path)
{
    // A variable that is set replaces the built-in command even when it is set to nothing; the
    // program is then started directly.
    const char* given = std::getenv("PROGRAM_EMULATOR");
    std::string emulator = given ? given : PROGRAM_EMULATOR;
    std::vector<std::string> command;
    for (std::size_t at = 0; at < emulator.size();) {
        // With no blank left, find() gives npos, which min() turns into the end of the text. An
        // empty word between two blanks is dropped: in "q  -c" the ends are 1, 2 and 5, and the
        // second round, with at and end both 2, adds nothing.
        std::size_t end = std::min(emulator.find(' ', at), emulator.size());
        if (end > at)
            command.push_back(emulator.substr(at, end - at));
        at = end + 1;
    }
    command.push_back(path);
    return command;
}

// Called only in a forked child. The argv pointers borrow the strings in command, which stay alive
// because a successful execv() never returns. On failure _exit() leaves without flushing the stdio
// buffers copied from the test process, and the test sees exit status 127.
[[noreturn]] void exec(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// Makes one shell word of any text: within single quotes only the quote itself is special, so it
// closes the quoting, adds an escaped quote and opens it again. The word a'b becomes 'a'\''b'.
std::string quoted(const std::string& word)
{
    std::string q = "'";
    for (char c : word)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

// POSIX streams translate no line breaks, so the expected text stands as it is.
std::string text_mode(std::string text) { return text; }

namespace {

Outcome run(const std::vector<std::string>& command, const std::string& input, const RunOptions& options)
{
    int in[2], out[2], err[2];
    check(pipe(in) == 0 && pipe(out) == 0 && pipe(err) == 0, "pipe");
    // Opened before the fork so that parent and child share one file offset, which while_running
    // watches and stdin_offset reports at the end.
    int file_in = options.stdin_file.empty() ? -1 : open(options.stdin_file.c_str(), O_RDONLY);
    check(options.stdin_file.empty() || file_in >= 0, "open the input file");
    check(file_in < 0 || lseek(file_in, options.stdin_seek, SEEK_SET) == options.stdin_seek, "seek the input file");
    int pid = fork();
    check(pid >= 0, "fork");
    if (pid == 0) {
        setsid(); // no controlling terminal
        int input_fd = file_in >= 0 ? file_in : in[0];
        // Opened without O_CREAT or O_TRUNC: the output file has to exist already, and it is
        // written over from its start.
        int output_fd = options.stdout_file.empty() ? out[1] : open(options.stdout_file.c_str(), O_WRONLY);
        dup2(input_fd, 0);
        dup2(output_fd, 1);
        dup2(err[1], 2);
        // Comes after the dup2 calls, whose sources are among these descriptors. If the child kept
        // its copy of in[1], a program reading the pipe would never see the end of its input.
        for (int fd = 3; fd < 64; ++fd)
            close(fd);
        exec(command);
    }
    // The parent gives up the child's ends. While it held out[1] or err[1], the reading loop below
    // would never reach the end of those pipes.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // The program may stop reading early; the rest of the input is then lost.
    std::signal(SIGPIPE, SIG_IGN);
    // Input goes out on a thread of its own because both sides can block: a program stuck on a
    // full output pipe stops reading, and a parent stuck writing its input would never empty that
    // pipe.
    std::thread feeder([&] {
        auto put = [&](const char* data, std::size_t size) {
            for (std::size_t at = 0; at < size;) {
                long n = ::write(in[1], data + at, size - at);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false; // the program stopped reading
                at += static_cast<std::size_t>(n);
            }
            return true;
        };
        feed_input(input, options, put);
        close(in[1]);
    });
    std::thread meanwhile;
    if (options.while_running && file_in >= 0)
        meanwhile = std::thread(options.while_running, file_in);
    std::string got_out, got_err;
    struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open_fds = 2;
    while (open_fds > 0) {
        if (poll(fds, 2, -1) < 0 && errno == EINTR)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[65536];
            // A closed pipe wakes poll() as well, with POLLHUP, and read() then returns 0, which
            // ends this stream.
            long n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? got_out : got_err).append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                // poll() passes over negative descriptors, so the other stream can go on alone
                // until it ends too.
                fds[i].fd = -1;
                --open_fds;
            }
        }
    }
    // Cannot hang on unread input once the program has ended: with no reader left, write() fails
    // with EPIPE and put returns false.
    feeder.join();
    if (meanwhile.joinable())
        meanwhile.join();
    Outcome r = collect(pid);
    r.out = std::move(got_out);
    r.err = std::move(got_err);
    if (file_in >= 0) {
        r.stdin_offset = lseek(file_in, 0, SEEK_CUR); // the child shared this open file
        close(file_in);
    }
    return r;
}

} // namespace

// Writing past the end of the emptied file makes the hole: offset 5 and the text "ab" give a file
// of 7 bytes whose first 5 read as zeros.
void write_at(const std::string& file, long long offset, const std::string& text)
{
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    check(fd >= 0, "create the file");
    check(pwrite(fd, text.data(), text.size(), offset) == static_cast<long>(text.size()), "pwrite");
    close(fd);
}

// Only the number of words matters, so any path without an emulator gives one word and serves for
// the question.
bool programs_run_emulated() { return command_of("program").size() > 1; }

Outcome run_program(const std::string& path, const std::string& input, const RunOptions& options)
{
    return run(command_of(path), input, options);
}

Outcome run_before_next_reader(const std::string& path, const std::string& file)
{
    std::string program;
    for (const std::string& word : command_of(path))
        program += quoted(word) + " ";
    // The redirection belongs to the whole group, so the program and cat share one file offset and
    // cat starts where the program stopped. The status is saved first because cat would replace
    // $?. A program ended by a signal shows here as a shell status above 128, with Outcome::signal
    // left at 0.
    std::string script = "{ " + program + "; status=$?; cat; exit $status; } < " + quoted(file);
    return run({"/bin/sh", "-c", script}, "", {});
}

Pty::Pty()
{
    // O_NOCTTY, here and below, keeps the terminal from becoming the test's own controlling
    // terminal. The terminal side can be opened only after grantpt() and unlockpt().
    master = posix_openpt(O_RDWR | O_NOCTTY);
    check(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0, "pseudo-terminal");
    terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    check(terminal >= 0, "open terminal side");
}

// wait() sets pid to -1, so only a program that was never waited for is killed and reaped here.
Pty::~Pty()
{
    if (pid > 0 && still_running()) {
        kill(pid, SIGKILL);
        collect(pid);
    }
    if (terminal >= 0)
        close(terminal);
    if (master >= 0)
        close(master);
}

void Pty::start(const std::string& path, const PtyStart& how)
{
    int in[2] = {-1, -1};
    if (how.stdin_text)
        check(pipe(in) == 0, "pipe");
    pid = fork();
    check(pid >= 0, "fork");
    if (pid == 0) {
        // TIOCSCTTY needs a session leader that has no controlling terminal yet, which setsid()
        // has just made of the child.
        setsid();
        ioctl(terminal, TIOCSCTTY, 0);
        auto to_file = [&](const std::string& file) {
            return file.empty() ? terminal : open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        };
        dup2(how.stdin_text ? in[0] : terminal, 0);
        dup2(how.stdout_fd >= 0 ? how.stdout_fd : to_file(how.stdout_file), 1);
        dup2(to_file(how.stderr_file), 2);
        // Also drops the child's copy of master; with it open, hang_up() would not close the last
        // master descriptor and the terminal would not hang up.
        for (int fd = 3; fd < 64; ++fd)
            close(fd);
        if (how.hangup_ignored)
            std::signal(SIGHUP, SIG_IGN); // an ignored signal stays ignored across exec
        std::signal(SIGPIPE, SIG_DFL);    // as a shell starts it, whatever the test does
        sigset_t blocked;                 // a blocked mask stays blocked across exec too
        sigemptyset(&blocked);
        for (int s : how.blocked)
            sigaddset(&blocked, s);
        sigprocmask(SIG_SETMASK, &blocked, nullptr);
        // The wrapper's words come before the emulator's, so the wrapper itself runs natively and
        // starts the emulated program.
        std::vector<std::string> command = how.wrapper;
        for (const std::string& word : command_of(path))
            command.push_back(word);
        exec(command);
    }
    if (how.stdin_text) {
        close(in[0]);
        // Text larger than the pipe holds blocks here until the program reads. Closing the end
        // afterwards gives the program its end of input.
        write_all(in[1], *how.stdin_text);
        close(in[1]);
    }
}

void Pty::type(const std::string& keys) { write_all(master, keys); }

namespace {

// Under an emulator and with every core busy, a program can take many
// seconds for what it does at once on an idle machine.
constexpr auto screen_deadline = std::chrono::seconds(60);

// Reads what the master side has into `screen`: false once the terminal
// side is closed by everyone, or when `deadline` has passed.
bool read_some(int master, std::string& screen, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // Worked out anew each round, so that interrupted polls do not stretch the deadline.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        struct pollfd ready = {master, POLLIN, 0};
        int n = poll(&ready, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR)
            continue;
        check(n >= 0, "poll the screen");
        if (n == 0)
            return false;
        char buffer[4096];
        long got = ::read(master, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) // EIO: no one has the terminal side open any more
            return false;
        screen.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
}

} // namespace

// Searches everything read since the start, so text that appeared before the call counts and
// returns at once.
std::string Pty::read_screen_until(const std::string& text)
{
    auto deadline = std::chrono::steady_clock::now() + screen_deadline;
    while (screen.find(text) == std::string::npos)
        if (!read_some(master, screen, deadline))
            throw std::runtime_error("the screen never showed \"" + text + "\"; it holds \"" + screen + "\"");
    return screen;
}

unsigned long Pty::lflag()
{
    struct termios mode;
    check(tcgetattr(terminal, &mode) == 0, "tcgetattr");
    return mode.c_lflag;
}

std::string Pty::mode()
{
    if (terminal < 0)
        return mode_at_end_;
    struct termios m;
    check(tcgetattr(terminal, &m) == 0, "tcgetattr");
    return "iflag " + std::to_string(m.c_iflag) + " oflag " + std::to_string(m.c_oflag) + " cflag " +
           std::to_string(m.c_cflag) + " lflag " + std::to_string(m.c_lflag) + " min " + std::to_string(m.c_cc[VMIN]) +
           " time " + std::to_string(m.c_cc[VTIME]);
}

void Pty::wait_until_raw()
{
    auto deadline = std::chrono::steady_clock::now() + screen_deadline;
    // Mode flags belong to the terminal and not to a descriptor, so the test's own descriptor
    // shows what the program has set.
    while (lflag() & ICANON) {
        if (!still_running() || std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("the program never put the terminal in raw mode");
        usleep(2000);
    }
}

void Pty::wait_until_input_taken()
{
    auto deadline = std::chrono::steady_clock::now() + screen_deadline;
    while (queued_input() > 0) {
        // A program that ended with input still queued will never take it, so this fails at once
        // instead of at the deadline.
        if (!still_running() || std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("the program never took what was typed");
        usleep(2000);
    }
}

void Pty::wait_until_queued(int bytes)
{
    // What the master side is given reaches the terminal's queue a moment later.
    auto deadline = std::chrono::steady_clock::now() + screen_deadline;
    while (queued_input() != bytes) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("the terminal's input queue never held " + std::to_string(bytes) + " bytes");
        usleep(2000);
    }
}

void Pty::wait_until_reading()
{
    // An empty queue alone is not enough: the program may have taken the key and still be working
    // on it.
    wait_until_input_taken();
    // Linux tells in /proc what a process sleeps in; a terminal read
    // waits in wait_woken (n_tty_read in older kernels). Without /proc the
    // queue is all there is to go by.
    auto deadline = std::chrono::steady_clock::now() + screen_deadline;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string in = sleeping_in();
        if (in.empty() || in.find("wait_woken") != std::string::npos || in.find("n_tty_read") != std::string::npos)
            return;
        usleep(2000);
    }
    throw std::runtime_error("the program never went back to reading the terminal");
}

std::string Pty::sleeping_in()
{
    int fd = open(("/proc/" + std::to_string(pid) + "/wchan").c_str(), O_RDONLY);
    if (fd < 0)
        return "";
    char where[64];
    long n = ::read(fd, where, sizeof where);
    close(fd);
    return std::string(where, static_cast<std::size_t>(n > 0 ? n : 0));
}

// WNOWAIT leaves an ended child unreaped, so that collect() can still fetch its status. With
// WNOHANG a child still running leaves si_pid at 0.
bool Pty::still_running()
{
    siginfo_t info = {};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    return info.si_pid == 0;
}

void Pty::hang_up()
{
    close(master);
    // Marks the master side as gone, so that wait() skips the mode and the screen and the
    // destructor does not close it twice.
    master = -1;
}

Outcome Pty::wait()
{
    Outcome r = collect(pid);
    pid = -1;
    if (master >= 0) { // a hung-up terminal has no mode
        // Taken before the terminal side is closed below, since mode() and queued_input() answer
        // from these copies once terminal is -1.
        mode_at_end_ = mode();
        queued_at_end_ = queued_input();
    }
    // With the program ended and the test's own terminal side closed, the
    // master side reads to the end of what the program wrote, then EIO.
    close(terminal);
    terminal = -1;
    if (master >= 0) {
        auto deadline = std::chrono::steady_clock::now() + screen_deadline;
        while (read_some(master, screen, deadline)) {}
    }
    return r;
}

// Returns without waiting for the program to end. Call it before wait(), while pid still names the
// child.
void Pty::terminate(int signal) { kill(pid, signal); }

int Pty::queued_input()
{
    if (terminal < 0)
        return queued_at_end_;
    int pending = -1;
    check(ioctl(terminal, FIONREAD, &pending) == 0, "FIONREAD");
    return pending;
}
