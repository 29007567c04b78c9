/*
 * Wraps the Windows file calls to fit the table: counts come back through uint32_t and success as
 * bool. One table is made on first use and kept.
 */
#include <windows.h>

#include "griddata/files/file_io_calls.h"

namespace griddata {

namespace {

bool Read(void* file, void* buffer, uint32_t count, uint32_t* done) {
  DWORD n = 0;
  const bool ok = ::ReadFile(file, buffer, count, &n, nullptr) != 0;
  *done = n;
  return ok;
}

bool Write(void* file, const void* buffer, uint32_t count, uint32_t* done) {
  DWORD n = 0;
  const bool ok = ::WriteFile(file, buffer, count, &n, nullptr) != 0;
  *done = n;
  return ok;
}

bool SetLength(void* file, int64_t length) {
  LARGE_INTEGER at;
  at.QuadPart = length;
  // Moves the file position to length and makes it the end, so the file is cut or lengthened.
  return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0 && ::SetEndOfFile(file) != 0;
}

bool Flush(void* file) { return ::FlushFileBuffers(file) != 0; }

bool Replace(const wchar_t* target, const wchar_t* replacement) {
  // No backup is made, and errors while merging the file's attributes do not fail the call.
  return ::ReplaceFileW(target, replacement, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
}

}  // namespace

FileIoCalls SystemFileIoCalls() { return {&Read, &Write, &SetLength, &Flush, &Replace}; }

FileIoCalls& ActiveFileIoCalls() {
  static FileIoCalls calls = SystemFileIoCalls();
  return calls;
}

}  // namespace griddata
