#pragma once
// For tests and fuzzing only: the system calls through which file_io moves a
// file's bytes, gathered in one table so that a test can stand in a disk that
// fails at a chosen point (a read error part-way, a write that stops, an
// fsync that fails, a file system without fallocate). The program itself
// never changes the table.

#include <sys/types.h>

namespace griddata {

struct FileIoCalls {
  ssize_t (*read)(int fd, void* buffer, size_t count);
  ssize_t (*pread)(int fd, void* buffer, size_t count, off_t offset);
  ssize_t (*write)(int fd, const void* buffer, size_t count);
  ssize_t (*pwrite)(int fd, const void* buffer, size_t count, off_t offset);
  // Linux fallocate(2): -1 with errno set on failure.
  int (*fallocate)(int fd, int mode, off_t offset, off_t length);
  int (*ftruncate)(int fd, off_t length);
  int (*fsync)(int fd);
};

// The operating system's own calls.
FileIoCalls SystemFileIoCalls();

// The table file_io uses; the system's calls unless a test has put others in.
FileIoCalls& ActiveFileIoCalls();

}  // namespace griddata
