/*
 * Passes reads, writes and the terminal test straight to the POSIX calls; the other two functions
 * first ask fstat what the descriptor is, so that only a regular file is ever seeked.
 */
#include "streams/sysio.hpp"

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
    // A failed lseek gives -1, which must not become a huge unsigned offset.
    return at > 0 ? static_cast<std::uint64_t>(at) : 0;
}

// With the offset at 4096 and 96 bytes unread, the next read starts at 4000.
void sys_give_back(int fd, std::size_t unread)
{
    struct stat st;
    if (unread == 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    (void)lseek(fd, -static_cast<off_t>(unread), SEEK_CUR);
}
