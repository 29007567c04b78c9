#pragma once
// The child process of one data file: the load, save, edit, paint, find,
// replace and Bad values paths timed on it, with the memory each takes.

#include <string>

// 0 when every measurement was taken; the table's keys go to stdout.
int RunSizeChild(int& argc, char** argv, const std::string& path, int runs);
