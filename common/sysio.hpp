#pragma once
#include <cstddef>

// The few operating-system calls on the standard streams that the
// programs make, the same on POSIX and Windows. On Windows a descriptor
// in text mode writes a line break as CR LF.
long sys_read(int fd, char* buffer, std::size_t size);
long sys_write(int fd, const char* data, std::size_t size);
bool sys_isatty(int fd);

// Prepares a descriptor that will be read from start to end in large
// blocks (a larger pipe buffer, read-ahead for a file); a hint only.
void sys_prepare_sequential_read(int fd);
