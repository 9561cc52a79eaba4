/*
 * Puts the stream calls over the CRT on Windows and over POSIX elsewhere, the preprocessor
 * choosing one half. A transfer may be shorter than asked, so the returned count, not `size`, says
 * how much was moved.
 */
#include "sysio.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

namespace {
// The CRT's calls take an unsigned int count.
constexpr std::size_t largest_call = 1u << 30;
} // namespace

long sys_read(int fd, char* buffer, std::size_t size)
{
    // The cut to 2^30 bytes also keeps the count within the 32-bit long that Windows returns.
    return _read(fd, buffer, static_cast<unsigned>(size < largest_call ? size : largest_call));
}

long sys_write(int fd, const char* data, std::size_t size)
{
    return _write(fd, data, static_cast<unsigned>(size < largest_call ? size : largest_call));
}

bool sys_isatty(int fd) { return _isatty(fd) != 0; }

void sys_prepare_block_input(int fd) { _setmode(fd, _O_BINARY); }

#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

long sys_read(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }

long sys_write(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

bool sys_isatty(int fd) { return ::isatty(fd) != 0; }

// Results are dropped because these calls affect speed, not the bytes read.
void sys_prepare_block_input(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return;
#ifdef F_SETPIPE_SZ
    // The writer can run further ahead: fewer switches between the two.
    if (S_ISFIFO(st.st_mode))
        (void)fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#endif
#ifdef POSIX_FADV_SEQUENTIAL
    // Offset 0 with length 0 covers the whole file.
    if (S_ISREG(st.st_mode))
        (void)posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}
#endif
