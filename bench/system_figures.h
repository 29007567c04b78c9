#pragma once
// The figures the benchmark reads from the system rather than the program:
// this process's memory, a file's size, the machine's load, and the
// yardsticks a command's time is set against.

#include <string>

namespace bench {

// VmRSS or VmHWM of this process, in bytes; -1 when unknown.
long long StatusBytes(const char* key);

// Starts the peak (VmHWM) afresh from the present resident size, so that
// each command's peak can be read on its own.
void ResetPeak();

// -1 for no such file.
long long FileSize(const std::string& path);

// The machine's load average over the last minute, as /proc/loadavg tells it.
std::string LoadAverage();

// The yardstick: the file read whole into memory and its lines counted, the
// way a short program would do it.
size_t ReadAndCountLines(const std::string& path);

// The limit: the same file read into memory advised for huge pages, without
// clearing it first, and its line breaks counted with memchr. What a load
// can cost at the least, before it looks at a single field.
size_t ReadIntoHugePagesAndCountLines(const std::string& path);

// The disk's own time for what a save writes: a new file of `size` bytes
// written from a buffer of a few MiB and flushed with fsync, the way a short
// program would do it.
bool WriteAndSync(const std::string& path, long long size);

}  // namespace bench
