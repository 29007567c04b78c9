// The colour store beyond the fixed tables: a column's range of verdict
// colours at once against one cell at a time.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "griddata/checks/colour_overflow.h"

using namespace griddata;

namespace {

void ExpectSameColours(const ColourOverflow& a, const ColourOverflow& b, int32_t cols, int32_t rows) {
  for (int32_t c = 0; c < cols; ++c) {
    for (int32_t r = 0; r < rows; ++r) ASSERT_EQ(a.Get(c, r), b.Get(c, r)) << c << "," << r;
  }
}

}  // namespace

TEST(ColourOverflow, RangesEqualOneCellAtATime) {
  const ColourOverflow::ColourPair good{kClFgOK, kClBgOK}, bad{kClFgBad, kClBgBad};
  struct RangeCase {
    const char* name;
    int otherPairs;  // distinct colour pairs set before the ranges
  };
  // An empty palette, one about to fill up, and one full, whose further
  // pairs are kept cell by cell.
  for (const RangeCase& tc : {RangeCase{"few colours", 0}, RangeCase{"palette nearly full", 252},
                              RangeCase{"palette full", 300}}) {
    SCOPED_TRACE(tc.name);
    ColourOverflow single, ranged;
    for (int k = 0; k < tc.otherPairs; ++k) {
      single.Set(0, k, 0x100 + k, k);
      ranged.Set(0, k, 0x100 + k, k);
    }
    std::mt19937 random(27);
    for (int step = 0; step < 60; ++step) {
      const auto col = static_cast<int32_t>(random() % 3);
      const auto first = static_cast<int32_t>(random() % 400);
      std::vector<uint8_t> flags(1 + random() % 300);
      const unsigned badShare = random() % 3;  // none, some or all bad
      for (uint8_t& f : flags) f = badShare == 0 ? 0 : badShare == 2 ? 3 : (random() % 2 ? 1 : 0);
      for (size_t i = 0; i < flags.size(); ++i) {
        const auto& colours = flags[i] != 0 ? bad : good;
        single.Set(col, first + static_cast<int32_t>(i), colours.first, colours.second);
      }
      ranged.SetRange(col, first, flags, good, bad);
    }
    ExpectSameColours(ranged, single, 3, 1000);
  }
}
