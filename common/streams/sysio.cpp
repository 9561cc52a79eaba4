#include "streams/sysio.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {
// The CRT's calls take an unsigned int count.
constexpr std::size_t largest_call = 1u << 30;

// Moves the position of the file on disk behind `fd` by `by` bytes and
// sets `at` to where it is then; false for a pipe or a console. Binary
// mode reads the handle's bytes one for one, so the handle's own position
// is the one that counts.
bool move_on_disk(int fd, LONGLONG by, LARGE_INTEGER& at)
{
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    LARGE_INTEGER distance;
    distance.QuadPart = by;
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK &&
           SetFilePointerEx(handle, distance, &at, FILE_CURRENT);
}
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

std::uint64_t sys_prepare_block_input(int fd)
{
    _setmode(fd, _O_BINARY);
    LARGE_INTEGER at;
    return move_on_disk(fd, 0, at) ? static_cast<std::uint64_t>(at.QuadPart) : 0;
}

void sys_give_back(int fd, std::size_t unread)
{
    LARGE_INTEGER at;
    if (unread != 0)
        (void)move_on_disk(fd, -static_cast<LONGLONG>(unread), at);
}

#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

long sys_read(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }

long sys_write(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

bool sys_isatty(int fd) { return ::isatty(fd) != 0; }

std::uint64_t sys_prepare_block_input(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return 0;
#ifdef F_SETPIPE_SZ
    // The writer can run further ahead: fewer switches between the two.
    if (S_ISFIFO(st.st_mode))
        (void)fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#endif
    if (!S_ISREG(st.st_mode))
        return 0;
#ifdef POSIX_FADV_SEQUENTIAL
    (void)posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    off_t at = lseek(fd, 0, SEEK_CUR);
    return at > 0 ? static_cast<std::uint64_t>(at) : 0;
}

void sys_give_back(int fd, std::size_t unread)
{
    struct stat st;
    if (unread == 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    (void)lseek(fd, -static_cast<off_t>(unread), SEEK_CUR);
}
#endif
