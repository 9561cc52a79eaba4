/*
 * Collects text in a fixed buffer and passes it to a sink. print() calls flush() when the buffer
 * fills, and once more at its end if immediate_ is set. The first error is kept, and later output
 * is dropped.
 */
#include "streams/output.hpp"

#include "streams/decimal.hpp"
#include "streams/sysio.hpp"

#include <cerrno>
#include <cstring>

namespace {

long write_fd(void* context, const char* data, std::size_t size)
{
    return sys_write(*static_cast<int*>(context), data, size);
}

} // namespace

// fd_ is set here because the delegated constructor leaves it at -1; the sink reads it later
// through the pointer.
Output::Output(int fd) : Output(write_fd, &fd_, sys_isatty(fd)) { fd_ = fd; }

Output::Output(Sink sink, void* context, bool immediate) : sink_(sink), context_(context), immediate_(immediate) {}

void Output::print(std::string_view text)
{
    while (!text.empty()) {
        std::size_t room = sizeof buffer_ - used_;
        std::size_t n = text.size() < room ? text.size() : room;
        std::memcpy(buffer_ + used_, text.data(), n);
        used_ += n;
        text.remove_prefix(n);
        if (used_ == sizeof buffer_)
            flush();
    }
    if (immediate_)
        flush();
}

void Output::print(long long number)
{
    char text[decimal_size];
    print(std::string_view(text, static_cast<std::size_t>(put_decimal(text, number) - text)));
}

bool Output::flush()
{
    write_out(buffer_, used_);
    // Emptied even after a failure, so that print() finds room and its loop ends.
    used_ = 0;
    return error_ == 0;
}

void Output::write_out(const char* data, std::size_t size)
{
    // After a failed write nothing more is tried: the output is already
    // incomplete, and the first error is the one to report.
    while (size != 0 && error_ == 0) {
        long n = sink_(context_, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A count of 0 becomes EIO, as trying again could go on forever.
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            return;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}
