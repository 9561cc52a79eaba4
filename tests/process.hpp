#pragma once
#include <cstddef>
#include <functional>
#include <string>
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

struct RunOptions {
    std::string stdin_file;  // read standard input from this file instead of a pipe
    std::string stdout_file; // write standard output to this file instead of a pipe
    std::string repeated;    // after the input, this text `repeat` times, as long as the program reads
    long long repeat = 0;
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

// Text as the programs write it to standard output or error: text mode
// makes each line break CR LF on Windows.
std::string text_mode(std::string text);

#ifndef _WIN32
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

    // Starts the program on the terminal. Standard input and output are
    // the terminal unless pipe_stdin / stdout_file say otherwise.
    void start(const std::string& path, const std::string* pipe_stdin = nullptr, const std::string& stdout_file = "");

    void type(const std::string& keys);
    std::string read_screen_until(const std::string& text); // what has appeared, once it holds text
    void wait_until_raw();                                  // until the program has switched the mode
    bool still_running();
    Outcome wait();
    void terminate(int signal);

    unsigned long lflag(); // local mode flags of the terminal now
    std::string mode();    // input, output, control and local flags, VMIN and VTIME, as text
    int queued_input();    // bytes waiting in the terminal's input queue

    int master = -1;
    int terminal = -1;
    int pid = -1;
    std::string screen;
};
#endif
