#include "streams/input.hpp"

#include "streams/sysio.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

long read_fd(void* context, char* buffer, std::size_t size)
{
    return sys_read(*static_cast<int*>(context), buffer, size);
}

} // namespace

char Input::shared_buffer_[Input::buffer_size];
bool Input::shared_buffer_taken_ = false;

char* Input::take_shared_buffer()
{
    if (shared_buffer_taken_)
        return nullptr;
    shared_buffer_taken_ = true;
    return shared_buffer_;
}

Input::Input(int fd) : Input(read_fd, &fd_)
{
    fd_ = fd;
    if (!sys_isatty(fd))
        position_ = sys_prepare_block_input(fd);
}

Input::Input(Source source, void* context) : source_(source), context_(context), buffer_(take_shared_buffer())
{
    if (buffer_ == nullptr) {
        // Nothing can be read: the first read fails with the reason.
        static char no_room[readable_before + 16] = {};
        cursor_ = limit_ = no_room + readable_before;
        error_ = EBUSY;
        ended_ = true;
        return;
    }
    // What lies before the first characters is read (readable_before),
    // though not used: it is cleared so that it holds the same every run.
    std::memset(buffer_, 0, readable_before + page);
    cursor_ = limit_ = buffer_ + readable_before;
    *limit_ = '\0';
}

Input::~Input()
{
    give_back();
    if (buffer_ != nullptr)
        shared_buffer_taken_ = false;
}

void Input::give_back()
{
    if (fd_ >= 0)
        sys_give_back(fd_, static_cast<std::size_t>(limit_ - cursor_));
    fd_ = -1;
    cursor_ = limit_;
    ended_ = true;
}

bool Input::more()
{
    if (ended_)
        return false;
    std::size_t kept = static_cast<std::size_t>(limit_ - cursor_);
    if (kept == capacity)
        return false; // never happens: no number is kept this long
    char* to = buffer_ + readable_before + kept;
    to += (position_ - reinterpret_cast<std::uintptr_t>(to)) % page;
    if (cursor_ != to - kept) {
        std::memmove(to - kept, cursor_, kept);
        cursor_ = to - kept;
        limit_ = to;
        *limit_ = '\0'; // what lay here was taken already: it must not be read again
    }
    for (;;) {
        long got = source_(context_, limit_, capacity - kept);
        if (got > 0) {
            limit_ += got;
            *limit_ = '\0';
            position_ += static_cast<std::uint64_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error_ = errno;
        ended_ = true;
        return false;
    }
}
