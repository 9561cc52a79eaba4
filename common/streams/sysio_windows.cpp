#include "streams/sysio.hpp"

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
