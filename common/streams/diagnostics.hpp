#pragma once
#include "streams/output.hpp"

#include <cstddef>
#include <string_view>

// A message or a part of one, of texts and whole numbers, built in place
// without the heap: "value 3 of 5". What does not fit in a line of 512
// characters is cut off.
class Words {
public:
    Words& operator<<(std::string_view text);
    Words& operator<<(long long number); // as "%d" prints it
    operator std::string_view() const { return {buffer_, size_}; }

private:
    char buffer_[512];
    std::size_t size_ = 0;
};

// The program's name, which begins every message on standard error.
extern std::string_view program_name;

// Writes "<program>: <parts...>" and a line break to standard error.
void complain(std::string_view what, std::string_view more = {}, std::string_view rest = {});

// Writes out what is left of the output; the exit status: 0, or 1 after
// saying "write error: <reason>" if the output did not reach its place.
int finish(Output& out, int status = 0);
