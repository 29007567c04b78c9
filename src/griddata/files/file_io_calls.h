#pragma once
// For tests and fuzzing only: the system calls through which file_io moves a
// file's bytes, gathered in one table so that a test can stand in a disk that
// fails at a chosen point (a read error part-way, a write that stops, a flush
// that fails, a file system without fallocate). The program itself never
// changes the table.

#ifdef _WIN32
#include <cstdint>
#else
#include <sys/types.h>
#endif

namespace griddata {

#ifdef _WIN32
// On Windows the calls take a file HANDLE (as void*, so that this header
// needs no <windows.h>) and, as the system's own calls do, return false
// with GetLastError() set on failure.
struct FileIoCalls {
  // ReadFile and WriteFile at the file's current position.
  bool (*read)(void* file, void* buffer, uint32_t count, uint32_t* done);
  bool (*write)(void* file, const void* buffer, uint32_t count, uint32_t* done);
  // Sets the file's length (SetFilePointerEx and SetEndOfFile): the disk's
  // room for a longer file is taken at once.
  bool (*setLength)(void* file, int64_t length);
  bool (*flush)(void* file);  // FlushFileBuffers
  // ReplaceFileW without a backup: the file `target` gets the content of
  // `replacement`, which is gone afterwards.
  bool (*replace)(const wchar_t* target, const wchar_t* replacement);
};
#else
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
#endif

// The operating system's own calls.
FileIoCalls SystemFileIoCalls();

// The table file_io uses; the system's calls unless a test has put others in.
FileIoCalls& ActiveFileIoCalls();

}  // namespace griddata
