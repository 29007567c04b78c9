#pragma once
// The widest text of each column, measured as AutoSizeColumns measures: a
// printable-ASCII text as the sum of its characters' advances when the font
// offers them, any other text with the font's own measure, once per distinct
// text. The advance sums need no font and may run on any thread; the texts
// that need the font are gathered and measured by Finish on the thread that
// owns the measure.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "griddata/interfaces.h"

namespace griddata {

class WidthMeter {
 public:
  // What one thread has seen: widest advance sums and the texts left over.
  struct Part {
    // In 64 bits: the advances of a long text add up past 32.
    std::vector<int64_t> widest;
    std::vector<std::unordered_set<std::string_view>> slowTexts;
  };

  // Asks the measure for its ASCII advances; a null measure measures nothing.
  WidthMeter(ITextMeasure* measure, int32_t cols);

  Part NewPart() const;
  void Add(Part& part, int32_t col, std::string_view text) const {
    if (measure_ == nullptr || text.empty()) return;
    int64_t& widest = part.widest[static_cast<size_t>(col)];
    if (asciiFast_) {
      int64_t sum = 0;
      for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 32 || b > 126) {
          part.slowTexts[static_cast<size_t>(col)].insert(text);
          return;
        }
        sum += advances_[b];
      }
      widest = std::max(widest, (sum + 32) >> 6);
      return;
    }
    part.slowTexts[static_cast<size_t>(col)].insert(text);
  }
  // The widest text of each column over all parts; measures the gathered
  // texts, so it runs where the measure may be used. The texts must still
  // be alive.
  std::vector<int64_t> Finish(const std::vector<Part>& parts) const;

 private:
  ITextMeasure* measure_;
  int32_t cols_;
  std::array<int32_t, 128> advances_{};
  bool asciiFast_ = false;
};

}  // namespace griddata
