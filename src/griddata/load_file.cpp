// Loading the data file: LoadFileToStringGrid, and the Load command in one
// filling pass. While each row is filled, its texts are measured for the
// column widths and the two checked columns' verdicts are taken; the widths
// and the colours are then applied in the order the separate passes apply
// them.

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "griddata/file_io.h"
#include "griddata/grid_error.h"
#include "griddata/line_chunks.h"
#include "griddata/load_line_count.h"
#include "griddata/prx448_core.h"
#include "griddata/rules.h"
#include "griddata/width_meter.h"

namespace griddata {

namespace {

// Enough pieces that the threads finish close together; a small file is one.
size_t ChunkCountFor(size_t bytes) { return bytes < (size_t{1} << 20) ? 1 : 32; }

class SizeAndCheck : public StringGrid::FillObserver {
 public:
  SizeAndCheck(const StringGrid& grid, int threads, uint8_t lengthCol, uint8_t lengthLimit, uint8_t listCol)
      : meter_(grid.TextMeasure(), kLoadedColCount), lengthCol_(lengthCol), lengthLimit_(lengthLimit), listCol_(listCol) {
    for (int w = 0; w < threads; ++w) parts_.push_back(meter_.NewPart());
  }

  void RowCountKnown(int32_t rows) override {
    lengthBad_.assign(static_cast<size_t>(rows), 0);
    listBad_.assign(static_cast<size_t>(rows), 0);
  }

  void RowFilled(int worker, int32_t row, std::span<const std::string_view> texts) override {
    WidthMeter::Part& part = parts_[static_cast<size_t>(worker)];
    for (size_t c = 0; c < texts.size(); ++c) meter_.Add(part, static_cast<int32_t>(c), texts[c]);
    lengthBad_[static_cast<size_t>(row)] = !PassesLengthRule(texts[lengthCol_], lengthLimit_);
    listBad_[static_cast<size_t>(row)] = !PassesListRule(texts[listCol_]);
  }

  std::vector<int64_t> Widest() const { return meter_.Finish(parts_); }
  // 1 for a row whose cell breaks the rule.
  const std::vector<uint8_t>& LengthBreaches() const { return lengthBad_; }
  const std::vector<uint8_t>& ListBreaches() const { return listBad_; }

 private:
  WidthMeter meter_;
  std::vector<WidthMeter::Part> parts_;
  uint8_t lengthCol_;
  uint8_t lengthLimit_;
  uint8_t listCol_;
  std::vector<uint8_t> lengthBad_;
  std::vector<uint8_t> listBad_;
};

// Shares of the Load command's progress bar, in the order its passes run:
// the fused load's filling pass does the splitting and the measuring, beside
// which recording a column's verdicts is a light walk over the rows.
constexpr double kFillShare = 0.8;
constexpr double kVerdictShare = 0.1;  // for each checked column
// The separate passes: filling, sizing and the two checks.
constexpr double kSeparatePassShare = 0.25;

// Gives the passes of one command their shares of its progress, one after
// the other, and the whole back to whatever runs next.
class ProgressShares {
 public:
  explicit ProgressShares(StringGrid& grid) : grid_(grid) {}
  ~ProgressShares() { grid_.SetProgressShare(0, 1); }
  ProgressShares(const ProgressShares&) = delete;
  ProgressShares& operator=(const ProgressShares&) = delete;
  void Next(double size) {
    grid_.SetProgressShare(first_, size);
    first_ += size;
  }

 private:
  StringGrid& grid_;
  double first_ = 0;
};

[[noreturn]] void ThrowOutOfMemory(const std::string& fileName) {
  throw GridError("Not enough memory to load file \"" + fileName + "\"");
}

// The file's bytes, or the load's own failure when they do not fit in memory.
ByteBuffer ReadForLoad(const std::string& fileName) {
  try {
    return ReadWholeFile(fileName);
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory(fileName);
  } catch (const std::length_error&) {
    ThrowOutOfMemory(fileName);
  }
}

}  // namespace

int Tprx448Core::DefaultLoadThreads() {
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

StringGrid::PreparedFill Tprx448Core::PrepareLoad(const std::string& sFileName, ByteBuffer&& bytes,
                                                  StringGrid::FillObserver* observer) {
  // Every array of the new content is taken here, before the grid changes,
  // so a file too big for memory leaves the grid as it was.
  try {
    TextArena text;
    const std::string_view all = text.Adopt(std::move(bytes));
    const std::vector<LineChunk> chunks = CutAtLineStarts(all, ChunkCountFor(all.size()), loadThreads_);
    LoadedLineCount(chunks, sFileName);  // refuses more rows than an index holds
    return sgData.PrepareFill(std::move(text), chunks, kLoadedColCount, loadThreads_, observer);
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory(sFileName);
  } catch (const std::length_error&) {
    ThrowOutOfMemory(sFileName);
  }
}

void Tprx448Core::LoadFileToStringGrid(const std::string& sFileName) {
  sgData.InstallFill(PrepareLoad(sFileName, ReadForLoad(sFileName), nullptr));
}

void Tprx448Core::LoadSizeAndCheck(const std::string& sFileName) {
  ByteBuffer bytes = ReadForLoad(sFileName);
  const bool checkedColumnsLoaded = bLengthTestedInWhichCol < kLoadedColCount && bInListTestedColumn < kLoadedColCount;
  ProgressShares shares(sgData);
  if (bytes.empty() || !checkedColumnsLoaded) {
    // Nothing a fused pass would save: no lines, or a check that fails on
    // its own.
    shares.Next(kSeparatePassShare);
    sgData.InstallFill(PrepareLoad(sFileName, std::move(bytes), nullptr));
    shares.Next(kSeparatePassShare);
    sgData.AutoSizeColumns();
    shares.Next(kSeparatePassShare);
    CheckDataLength(bLengthTestedInWhichCol, bLengthLimitInTestedColumn);
    shares.Next(kSeparatePassShare);
    CheckDataInList(bInListTestedColumn);
    return;
  }
  SizeAndCheck sizeAndCheck(sgData, loadThreads_, bLengthTestedInWhichCol, bLengthLimitInTestedColumn,
                            bInListTestedColumn);
  shares.Next(kFillShare);
  StringGrid::PreparedFill fill = PrepareLoad(sFileName, std::move(bytes), &sizeAndCheck);
  // Measured while the texts of the grid's old rows that the fill keeps are
  // still where the measure saw them.
  const std::vector<int64_t> widest = sizeAndCheck.Widest();
  sgData.InstallFill(std::move(fill));
  sgData.ApplyColumnWidths(widest);
  shares.Next(kVerdictShare);
  SetColumnVerdicts(bLengthTestedInWhichCol, 0, sizeAndCheck.LengthBreaches());
  shares.Next(kVerdictShare);
  SetColumnVerdicts(bInListTestedColumn, 0, sizeAndCheck.ListBreaches());
}

}  // namespace griddata
