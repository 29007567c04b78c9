// prx448_loadcount DIR [THREADS] [LOADS]: the Load command's work, without
// the window, on DIR/TestDataPRX448.txt, for counting instructions under
// callgrind (valgrind --tool=callgrind). The text measure offers advances
// for printable ASCII as the grid font does, so the widths take the path
// they take in the program; other texts count one pixel a byte.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "griddata/prx448_core.h"

namespace {

class AdvanceMeasure : public griddata::ITextMeasure {
 public:
  int32_t TextWidth(std::string_view utf8) override { return static_cast<int32_t>(utf8.size()) * 7; }
  bool AsciiAdvances(std::array<int32_t, 128>& advances64) override {
    for (size_t c = 0; c < advances64.size(); ++c) advances64[c] = 384 + static_cast<int32_t>(c % 7) * 16;
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: %s DIR [THREADS] [LOADS]\n", argv[0]);
    return 2;
  }
  AdvanceMeasure measure;
  griddata::Tprx448Core core;
  core.InitGridData();
  core.sgData.SetTextMeasure(&measure);
  core.SetLoadThreads(argc >= 3 ? std::atoi(argv[2]) : 2);
  const int loads = argc == 4 ? std::atoi(argv[3]) : 1;
  for (int i = 0; i < loads; ++i) core.LoadSizeAndCheck(griddata::kInputFileName);
  std::printf("rows %d, bad cells %lld, widths", core.sgData.RowCount(),
              static_cast<long long>(core.Verdicts().BadCount()));
  for (int32_t c = 0; c < core.sgData.ColCount(); ++c) std::printf(" %d", core.sgData.ColWidths(c));
  std::printf("\n");
  return 0;
}
