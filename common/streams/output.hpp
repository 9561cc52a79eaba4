#pragma once
#include <cstddef>
#include <string_view>

// Standard output as the programs write it. On a terminal every print is
// written at once; to a file or pipe it is collected in a 4096-byte
// buffer, written when that fills and at the end.
class Output {
public:
    // Writes at most `size` bytes of `data`: the count written, which may
    // be fewer, or -1 on an error (with errno set).
    using Sink = long (*)(void* context, const char* data, std::size_t size);

    // Writes to the descriptor, each print at once if it is a terminal.
    explicit Output(int fd = 1);
    Output(Sink sink, void* context, bool immediate);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void print(std::string_view text);
    void print(long long number); // as "%d" prints it

    // Writes what is buffered. False if any write so far has failed;
    // error() then tells why.
    bool flush();
    int error() const { return error_; }

private:
    void write_out(const char* data, std::size_t size);

    Sink sink_;
    void* context_;
    int fd_ = -1;
    bool immediate_;
    int error_ = 0;
    std::size_t used_ = 0;
    char buffer_[4096];
};
