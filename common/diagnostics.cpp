/*
 * Formats messages for standard error and turns the results of reading and writing into a bool or
 * an exit status, with complain as the shared way out.
 */
#include "diagnostics.hpp"

#include "input.hpp"
#include "sysio.hpp"

#include <cstring>

std::string_view program_name = "program";

void complain(std::string_view what, std::string_view more, std::string_view rest)
{
    char line[512];
    std::size_t n = 0;
    for (std::string_view part : {program_name, std::string_view(": "), what, more, rest, std::string_view("\n")}) {
        if (part.empty())
            continue; // its data() may be null, which memcpy must not be given
        // Text past 512 bytes is cut: with 500 used, a 20-byte part gives 12 and later parts 0, so
        // a cut message also loses its line break.
        std::size_t k = part.size() < sizeof line - n ? part.size() : sizeof line - n;
        std::memcpy(line + n, part.data(), k);
        n += k;
    }
    // One write, so that the line is not split by other output.
    (void)sys_write(2, line, n);
}

bool was_read(ReadStatus status, const Input& in, std::string_view what, std::string_view kind)
{
    switch (status) {
    case ReadStatus::ok:
        return true;
    case ReadStatus::ended:
        complain(what, " is missing: the input ended");
        break;
    case ReadStatus::invalid:
        complain(what, " is not ", kind);
        break;
    case ReadStatus::failed:
        complain("read error: ", std::strerror(in.error()));
        break;
    }
    return false;
}

int finish(Output& out, int status)
{
    // A failed flush replaces the caller's status with 1, even a nonzero one.
    if (!out.flush()) {
        complain("write error: ", std::strerror(out.error()));
        return 1;
    }
    return status;
}
