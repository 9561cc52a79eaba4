#include "sysio.hpp"

#ifdef _WIN32
#include <io.h>

namespace {
// The CRT's calls take an unsigned int count.
constexpr std::size_t largest_call = 1u << 30;
} // namespace

long sys_read(int fd, char* buffer, std::size_t size)
{
    return _read(fd, buffer, static_cast<unsigned>(size < largest_call ? size : largest_call));
}

long sys_write(int fd, const char* data, std::size_t size)
{
    return _write(fd, data, static_cast<unsigned>(size < largest_call ? size : largest_call));
}

bool sys_isatty(int fd) { return _isatty(fd) != 0; }

#else
#include <unistd.h>

long sys_read(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }

long sys_write(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

bool sys_isatty(int fd) { return ::isatty(fd) != 0; }
#endif
