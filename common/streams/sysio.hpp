#pragma once
#include <cstddef>
#include <cstdint>

// The few operating-system calls on the standard streams that the
// programs make, the same on POSIX and Windows. On Windows a descriptor
// in text mode writes a line break as CR LF.
long sys_read(int fd, char* buffer, std::size_t size);
long sys_write(int fd, const char* data, std::size_t size);
bool sys_isatty(int fd);

// Prepares a pipe or file that will be read from start to end in large
// blocks: its bytes as they are (on Windows, no text-mode translation of
// CR LF or Ctrl+Z, so that input reads as on POSIX), and on Linux a larger
// pipe buffer or read-ahead for a file. Returns where in a file on disk
// the reading begins, 0 for a pipe.
std::uint64_t sys_prepare_block_input(int fd);

// Moves the offset of a file on disk back by `unread` bytes, so that what
// was read ahead but not taken stays for whoever reads the file next (the
// shell's next command, say). Does nothing for a pipe or a terminal, whose
// bytes cannot be given back.
void sys_give_back(int fd, std::size_t unread);
