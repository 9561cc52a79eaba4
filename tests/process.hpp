#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Runs a built program as a user would, without a terminal or console
// unless a test hands it one: on POSIX in a session of its own, on
// Windows as a detached process.
struct Outcome {
    std::string out;
    std::string err;
    int status = -1; // exit status, or -1 if ended by a signal
    int signal = 0;
    long long stdin_offset = -1; // with RunOptions::stdin_file: that file's offset after the program ended
};

// How run_program() starts a program: standard input from a pipe holding
// the input, and standard output to a pipe, unless these say otherwise.
struct RunOptions {
    std::string stdin_file;   // standard input from this file
    long long stdin_seek = 0; // where in it the program starts reading
    std::string stdout_file;  // standard output to this file
    std::string repeated;     // after the input, this text `repeat` times, as long as the program reads
    long long repeat = 0;
    // POSIX: called on a thread of its own while the program runs, with a
    // descriptor of stdin_file that shares the program's offset in it (so
    // it tells how far the program has read); the outcome is collected
    // after it returns.
    std::function<void(int stdin_fd)> while_running;

    RunOptions& input_from(const std::string& file, long long at = 0)
    {
        return stdin_file = file, stdin_seek = at, *this;
    }
    RunOptions& output_to(const std::string& file) { return stdout_file = file, *this; }
    RunOptions& meanwhile(std::function<void(int stdin_fd)> call) { return while_running = std::move(call), *this; }
    RunOptions& then_repeating(const std::string& text, long long times)
    {
        return repeated = text, repeat = times, *this;
    }
};

Outcome run_program(const std::string& path, const std::string& input, const RunOptions& options = {});

// Runs the program with standard input redirected from `file`, as
// `{ program; cat; } < file` does: the outcome's out is the program's
// output followed by what it left in the file for the next reader, and
// its status is the program's.
Outcome run_before_next_reader(const std::string& path, const std::string& file);

// Writes the input and then the repeated text of `options` through `put`,
// which returns false once the program has stopped reading; so does this.
bool feed_input(const std::string& input, const RunOptions& options,
                const std::function<bool(const char*, std::size_t)>& put);

// Writes `text` at `offset` of a new file, with a hole before it: a file
// far larger than the disk space it takes.
void write_at(const std::string& file, long long offset, const std::string& text);

// Text as the programs write it to standard output or error: text mode
// makes each line break CR LF on Windows.
std::string text_mode(std::string text);

#ifndef _WIN32
// Whether the tests start the programs under an emulator (qemu-user).
bool programs_run_emulated();

// How Pty::start() starts a program: standard input, output and error are
// the terminal unless these say otherwise.
struct PtyStart {
    std::optional<std::string> stdin_text; // standard input from a pipe holding this text
    std::string stdout_file;               // standard output to this file
    std::string stderr_file;               // standard error to this file
    bool hangup_ignored = false;           // SIGHUP ignored, as after `trap '' HUP`
    int stdout_fd = -1;                    // standard output to this descriptor (a pipe's end)
    std::vector<int> blocked;              // signals blocked at the start, a mask that it inherits
    std::vector<std::string> wrapper;      // the command words that start the program

    PtyStart& input(const std::string& text) { return stdin_text = text, *this; }
    PtyStart& output_to_fd(int fd) { return stdout_fd = fd, *this; }
    PtyStart& blocking(std::vector<int> signals) { return blocked = std::move(signals), *this; }
    PtyStart& started_by(std::vector<std::string> words) { return wrapper = std::move(words), *this; }
    PtyStart& output_to(const std::string& file) { return stdout_file = file, *this; }
    PtyStart& errors_to(const std::string& file) { return stderr_file = file, *this; }
    PtyStart& ignoring_hangup() { return hangup_ignored = true, *this; }
};

// A pseudo-terminal owned by the test: the program runs with it as its
// controlling terminal; the test types on the master side and reads the
// screen. The test keeps the terminal side open too, to look at its
// mode and at what is left in its input queue.
class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    void start(const std::string& path, const PtyStart& how = {});

    void type(const std::string& keys);
    // What has appeared, once it holds text; fails the test if it has not
    // within a generous deadline.
    std::string read_screen_until(const std::string& text);
    void wait_until_raw();             // until the program has switched the mode
    void wait_until_queued(int bytes); // until the input queue holds that many bytes (typed, not yet read)
    void wait_until_input_taken();     // until what was typed has been read
    void wait_until_reading();         // and the program sleeps in its next read of the terminal
    std::string sleeping_in();         // where /proc says the program sleeps ("" where it cannot tell)
    bool still_running();
    void hang_up(); // closes the master side, as a closed terminal window does
    // Waits for the program to end, then reads the screen to its end:
    // output reaches the master side some time after it was written.
    Outcome wait();
    void terminate(int signal);

    // After wait(), these tell what they were when the program had ended.
    unsigned long lflag(); // local mode flags of the terminal now
    std::string mode();    // input, output, control and local flags, VMIN and VTIME, as text
    int queued_input();    // bytes waiting in the terminal's input queue

    int master = -1;
    int terminal = -1;
    int pid = -1;
    std::string screen;

private:
    std::string mode_at_end_;
    int queued_at_end_ = -1;
};
#endif
