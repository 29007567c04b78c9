/*
 * Fills the call table with the POSIX functions and keeps one table that tests may change.
 */
#include "griddata/files/file_io_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace griddata {

FileIoCalls SystemFileIoCalls() {
  return {&::read, &::pread, &::write, &::pwrite, &::fallocate, &::ftruncate, &::fsync};
}

FileIoCalls& ActiveFileIoCalls() {
  // Made once, on first use.
  static FileIoCalls calls = SystemFileIoCalls();
  return calls;
}

}  // namespace griddata
