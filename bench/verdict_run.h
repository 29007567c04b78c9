#pragma once
// The child process of the verdict figures: on a grid of `rows` rows whose
// only bad cell is its last one, F8 to that cell and one verdict change with
// the count line it updates; then the bad-rows view with half the rows bad:
// building it, painting and F8 in it.

#include <cstdint>

// 0 when every measurement was taken; the table's keys go to stdout.
int RunVerdictChild(int& argc, char** argv, int32_t rows, int runs);
