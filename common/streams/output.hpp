#pragma once
#include <cstddef>
#include <string_view>

// Standard output as the programs write it. On a terminal every print is
// written at once; to a file or pipe it is collected in a 4096-byte
// buffer, written when that fills and at the end.
class Output {
public:
    explicit Output(int fd = 1);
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

    int fd_;
    bool immediate_;
    int error_ = 0;
    std::size_t used_ = 0;
    char buffer_[4096];
};
