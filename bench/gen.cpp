// prx448_gen LINES PATH [SEED]: writes a benchmark data file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "datagen.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s LINES PATH [SEED]\n", argv[0]);
    return 2;
  }
  const long long lines = std::atoll(argv[1]);
  const unsigned long long seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 448;
  if (lines < 0 || !bench::WriteDataFile(argv[2], lines, seed)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
