// The verdicts beside the colour store: counts, the next and previous bad
// cell, the scroll-bar buckets, and the bulk entry point, checked against
// the colours the cells show.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/fakes.h"
#include "griddata/prx448_core.h"
#include "griddata/checks/verdict_store.h"

using namespace griddata;
using namespace testing_fakes;

namespace {

struct Verdicts : ::testing::Test {
  Verdicts() {
    core.InitGridData();
    core.sgData.SetView(&view);
  }
  void Resize(int32_t cols, int32_t rows) {
    core.sgData.SetRowCount(rows);
    core.sgData.SetColCount(cols);
  }
  void Bad(int32_t col, int32_t row) { core.SetCellFgBg(col, row, kClFgBad, kClBgBad); }
  void Good(int32_t col, int32_t row) { core.SetCellFgBg(col, row, kClFgOK, kClBgOK); }
  // The bad cells of the grid counted from the colours themselves.
  int64_t CountedFromColours(int32_t onlyCol = -1) const {
    int64_t n = 0;
    for (int32_t r = 0; r < core.sgData.RowCount(); ++r)
      for (int32_t c = 0; c < core.sgData.ColCount(); ++c)
        if ((onlyCol < 0 || c == onlyCol) && core.CellFg(c, r) == kClFgBad && core.CellBg(c, r) == kClBgBad) ++n;
    return n;
  }
  const VerdictStore& store() const { return core.Verdicts(); }
  Tprx448Core core;
  RecordingView view;
};

struct CountingObserver : IVerdictObserver {
  void VerdictsChanged(int32_t col, int32_t row) override { seen.push_back({col, row}); }
  std::vector<CellPos> seen;
};

}  // namespace

TEST_F(Verdicts, CellIsBadExactlyWhenItShowsTheBadPair) {
  Resize(7, 40);
  struct ColourCase {
    TGraphicsColor fg, bg;
    bool bad;
  };
  const std::vector<ColourCase> cases = {
      {kClFgBad, kClBgBad, true}, {kClFgOK, kClBgOK, false}, {kClFgBad, kClBgOK, false},
      {kClFgOK, kClBgBad, false}, {0x123456, kClBgBad, false}, {kClFgBad, kClBgBad, true},
  };
  for (int32_t row : {3, 30}) {  // in the tables and past them
    for (const ColourCase& tc : cases) {
      core.SetCellFgBg(4, row, tc.fg, tc.bg);
      EXPECT_EQ(store().IsBad(4, row), tc.bad) << row << " " << tc.fg << "/" << tc.bg;
      EXPECT_TRUE(store().IsReached(4, row));
      EXPECT_EQ(store().BadCount(4), CountedFromColours(4));
    }
  }
  EXPECT_FALSE(store().IsReached(4, 4));
  EXPECT_FALSE(store().IsReached(5, 3));
}

TEST_F(Verdicts, CountsFollowChecksEditsAndRowCounts) {
  Resize(7, 100);
  for (int32_t r = 0; r < 100; ++r) core.sgData.SetCells(1, r, r % 10 == 0 ? "TX" : "MA");
  core.sgData.SetCells(2, 50, "far too long a text");
  core.CheckDataLength(2, 10);
  core.CheckDataInList(1);
  EXPECT_EQ(store().BadCount(1), 10);
  EXPECT_EQ(store().BadCount(2), 1);
  EXPECT_EQ(store().BadCount(0), 0);
  EXPECT_EQ(store().BadCount(), 11);

  core.sgData.StoreEditorText(1, 10, "NY");
  core.RecheckEditedCell(1, 10);
  core.sgData.StoreEditorText(1, 11, "ny");
  core.RecheckEditedCell(1, 11);
  EXPECT_EQ(store().BadCount(1), 10);
  EXPECT_EQ(store().BadCount(), CountedFromColours());

  // Rows past the grid do not count, and count again when they come back
  // with their colours.
  core.sgData.SetRowCount(45);
  EXPECT_EQ(store().BadCount(1), 5);  // rows 0, 11, 20, 30, 40
  EXPECT_EQ(store().BadCount(2), 0);
  EXPECT_EQ(store().BadCount(), CountedFromColours());
  core.sgData.SetRowCount(0);
  EXPECT_EQ(store().BadCount(), 0);
  core.sgData.SetColCount(7);  // the remembered 45 rows come back
  EXPECT_EQ(store().BadCount(), 5);
  core.sgData.SetRowCount(100);
  EXPECT_EQ(store().BadCount(), 11);
  EXPECT_EQ(store().BadCount(), CountedFromColours());

  // Columns past the grid do not count either.
  core.sgData.SetColCount(2);
  EXPECT_EQ(store().BadCount(), 10);
  EXPECT_EQ(store().BadCount(2), 0);

  // Creation's filling of the tables forgets the verdicts it overwrites.
  core.sgData.SetColCount(7);
  core.InitGridData();
  EXPECT_EQ(store().BadCount(), CountedFromColours());
  EXPECT_FALSE(store().IsReached(1, 0));
  EXPECT_TRUE(store().IsReached(1, 30));
}

TEST_F(Verdicts, FindsTheNextAndPreviousBadCellWrappingRound) {
  // Across the word (64 rows) and block (4,096 rows) boundaries.
  Resize(7, 100000);
  const std::vector<CellPos> bads = {{1, 0}, {2, 0}, {1, 63}, {2, 64}, {6, 4095}, {0, 4096}, {1, 99999}};
  for (CellPos p : bads) Bad(p.col, p.row);
  Good(1, 5);  // a good verdict is no stop
  struct FindCase {
    CellPos from;
    bool forward;
    CellPos expected;
  };
  const std::vector<FindCase> cases = {
      {{0, 0}, true, {1, 0}},        {{1, 0}, true, {2, 0}},        {{2, 0}, true, {1, 63}},
      {{1, 63}, true, {2, 64}},      {{2, 64}, true, {6, 4095}},    {{6, 4095}, true, {0, 4096}},
      {{0, 4096}, true, {1, 99999}}, {{1, 99999}, true, {1, 0}},    {{6, 99999}, true, {1, 0}},
      {{3, 50000}, true, {1, 99999}}, {{1, 0}, false, {1, 99999}}, {{0, 0}, false, {1, 99999}},
      {{2, 0}, false, {1, 0}},       {{0, 64}, false, {1, 63}},     {{0, 4096}, false, {6, 4095}},
      {{6, 4095}, false, {2, 64}},   {{1, 99999}, false, {0, 4096}}, {{3, 50000}, false, {0, 4096}},
  };
  for (const FindCase& tc : cases) {
    CellPos found{-1, -1};
    ASSERT_TRUE(store().FindBad(tc.from, tc.forward, found)) << tc.from.col << "," << tc.from.row;
    EXPECT_EQ(found, tc.expected) << "from " << tc.from.col << "," << tc.from.row << (tc.forward ? " on" : " back");
  }
  CellPos inRows;
  ASSERT_TRUE(store().FirstBadInRows(65, 5000, inRows));
  EXPECT_EQ(inRows, (CellPos{6, 4095}));
  EXPECT_FALSE(store().FirstBadInRows(4097, 99998, inRows));
}

TEST_F(Verdicts, FindingWithOneOrNoBadCell) {
  Resize(7, 300000);
  CellPos found;
  EXPECT_FALSE(store().FindBad({0, 0}, true, found));
  EXPECT_FALSE(store().FindBad({0, 0}, false, found));
  Good(1, 299999);
  EXPECT_FALSE(store().FindBad({0, 0}, true, found));
  // The only bad cell at the far end; from itself, the search comes back to it.
  Bad(2, 299999);
  for (bool forward : {true, false}) {
    for (CellPos from : {CellPos{0, 0}, CellPos{2, 299999}, CellPos{6, 150000}}) {
      ASSERT_TRUE(store().FindBad(from, forward, found));
      EXPECT_EQ(found, (CellPos{2, 299999}));
    }
  }
  // Once outside the grid it is not found.
  core.sgData.SetRowCount(299999);
  EXPECT_FALSE(store().FindBad({0, 0}, true, found));
  EXPECT_FALSE(store().FindBad({0, 0}, false, found));
}

TEST_F(Verdicts, BucketsCountTheBadCellsOfTheirRows) {
  Resize(7, 1000);
  core.Verdicts().SetBucketRows(100);
  Bad(1, 5);
  Bad(2, 5);
  Bad(1, 150);
  Bad(1, 999);
  auto buckets = [&] { return std::vector<uint32_t>(store().Buckets().begin(), store().Buckets().end()); };
  EXPECT_EQ(buckets(), (std::vector<uint32_t>{2, 1, 0, 0, 0, 0, 0, 0, 0, 1}));
  Good(1, 5);
  EXPECT_EQ(buckets()[0], 1u);
  // A new size rebuilds them from the verdicts; a shorter grid drops rows.
  core.Verdicts().SetBucketRows(300);
  EXPECT_EQ(buckets(), (std::vector<uint32_t>{2, 0, 0, 1}));
  core.sgData.SetRowCount(601);
  EXPECT_EQ(buckets(), (std::vector<uint32_t>{2, 0, 0}));
  Bad(6, 600);
  EXPECT_EQ(buckets(), (std::vector<uint32_t>{2, 0, 1}));
  core.Verdicts().SetBucketRows(0);
  EXPECT_TRUE(buckets().empty());
}

// The marks on the scroll bar come from the buckets: a bad cell in a column
// the grid no longer has must leave them as it leaves the counts and F8.
TEST_F(Verdicts, BucketsFollowTheColumnCount) {
  Resize(3, 1000);
  core.Verdicts().SetBucketRows(100);
  Bad(2, 0);
  Bad(1, 550);
  auto buckets = [&] { return std::vector<uint32_t>(store().Buckets().begin(), store().Buckets().end()); };
  ASSERT_EQ(buckets(), (std::vector<uint32_t>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
  core.sgData.SetColCount(2);
  CellPos found;
  EXPECT_EQ(store().BadCount(), 1);
  EXPECT_TRUE(store().FindBad({0, 0}, true, found));
  EXPECT_EQ(found, (CellPos{1, 550}));
  EXPECT_EQ(buckets(), (std::vector<uint32_t>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
  // While the column is gone its verdicts change nothing; back, it counts again.
  Good(1, 550);
  core.Verdicts().Record(2, 130, true);
  EXPECT_EQ(buckets(), (std::vector<uint32_t>(10, 0)));
  core.sgData.SetColCount(7);
  EXPECT_EQ(store().BadCount(), 2);
  EXPECT_EQ(buckets(), (std::vector<uint32_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Verdicts, ColumnVerdictsAtOnceEqualOneCellAtATime) {
  const int32_t rows = 9000;
  std::mt19937 random(448);
  std::vector<uint8_t> bad(static_cast<size_t>(rows - 7));
  for (uint8_t& b : bad) b = random() % 5 == 0 ? 1 : 0;

  Tprx448Core single;
  single.InitGridData();
  single.sgData.SetRowCount(rows);
  single.sgData.SetColCount(7);
  Resize(7, rows);
  core.Verdicts().SetBucketRows(64);
  single.Verdicts().SetBucketRows(64);
  for (int32_t r = 0; r < rows; r += 3) {  // earlier verdicts that the range overwrites
    Bad(1, r);
    single.SetCellFgBg(1, r, kClFgBad, kClBgBad);
  }
  core.sgData.SetCells(1, 20, "TX");
  view.OpenEditor(1, 20);
  view.events.clear();
  core.SetColumnVerdicts(1, 7, bad);
  for (size_t i = 0; i < bad.size(); ++i) {
    const auto r = static_cast<int32_t>(7 + i);
    single.SetCellFgBg(1, r, bad[i] ? kClFgBad : kClFgOK, bad[i] ? kClBgBad : kClBgOK);
  }
  // One reload of the open editor and one repaint, not one per cell.
  EXPECT_EQ(view.events, (std::vector<ViewEvent>{EditorReload(), AllRepaint()}));
  for (int32_t r = 0; r < rows; ++r) {
    ASSERT_EQ(core.CellFg(1, r), single.CellFg(1, r)) << r;
    ASSERT_EQ(core.CellBg(1, r), single.CellBg(1, r)) << r;
    ASSERT_EQ(store().IsBad(1, r), single.Verdicts().IsBad(1, r)) << r;
  }
  EXPECT_EQ(store().BadCount(1), single.Verdicts().BadCount(1));
  EXPECT_EQ(store().BadCount(1), CountedFromColours(1));
  EXPECT_TRUE(std::ranges::equal(store().Buckets(), single.Verdicts().Buckets()));
  CellPos a, b;
  ASSERT_TRUE(store().FindBad({6, 8000}, true, a));
  ASSERT_TRUE(single.Verdicts().FindBad({6, 8000}, true, b));
  EXPECT_EQ(a, b);

  // A range running out of the grid changes nothing.
  const int64_t before = store().BadCount();
  const std::vector<uint8_t> allBad(100, 1);
  EXPECT_EQ(ErrorOf([&] { core.SetColumnVerdicts(2, rows - 50, allBad); }),
            "Index Out of range Cell[Col=2 Row=" + std::to_string(rows + 49) + "]");
  EXPECT_EQ(store().BadCount(), before);
  EXPECT_FALSE(store().IsReached(2, rows - 50));
}

TEST_F(Verdicts, ObserverHearsOfChangesOnly) {
  CountingObserver observer;
  core.Verdicts().SetObserver(&observer);
  Bad(1, 2);
  Bad(1, 2);   // no change
  Good(1, 2);
  Good(1, 3);  // reached for the first time
  Good(1, 3);  // no change
  EXPECT_EQ(observer.seen, (std::vector<CellPos>{{1, 2}, {1, 2}, {1, 3}}));
  observer.seen.clear();
  const std::vector<uint8_t> same = {0, 0};
  core.SetColumnVerdicts(1, 2, same);
  EXPECT_TRUE(observer.seen.empty());
  const std::vector<uint8_t> changed = {0, 1};
  core.SetColumnVerdicts(1, 2, changed);
  EXPECT_EQ(observer.seen, (std::vector<CellPos>{{-1, -1}}));
  core.Verdicts().SetObserver(nullptr);
}

TEST_F(Verdicts, RandomChangesKeepCountsAndSearchInLineWithTheColours) {
  Resize(7, 3000);
  std::mt19937 random(12);
  for (int step = 0; step < 4000; ++step) {
    const auto col = static_cast<int32_t>(random() % 7);
    const auto row = static_cast<int32_t>(random() % static_cast<uint32_t>(core.sgData.RowCount()));
    if (random() % 3 == 0) Good(col, row);
    else Bad(col, row);
    if (step % 500 == 0) core.sgData.SetRowCount(1000 + static_cast<int32_t>(random() % 2000));
  }
  core.sgData.SetRowCount(3000);
  EXPECT_EQ(store().BadCount(), CountedFromColours());
  for (int32_t c = 0; c < 7; ++c) EXPECT_EQ(store().BadCount(c), CountedFromColours(c)) << c;
  // Walking forward from the start visits every bad cell once, in reading order.
  std::vector<CellPos> walked;
  CellPos at{6, 2999};
  for (int64_t i = 0; i < CountedFromColours(); ++i) {
    ASSERT_TRUE(store().FindBad(at, true, at));
    walked.push_back(at);
  }
  std::vector<CellPos> expected;
  for (int32_t r = 0; r < 3000; ++r)
    for (int32_t c = 0; c < 7; ++c)
      if (core.CellBg(c, r) == kClBgBad && core.CellFg(c, r) == kClFgBad) expected.push_back({c, r});
  EXPECT_EQ(walked, expected);
  // And backward, the same cells the other way round (the start, if bad, last).
  std::vector<CellPos> back;
  at = {0, 0};
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(store().FindBad(at, false, at));
    back.push_back(at);
  }
  std::vector<CellPos> reversed(expected.rbegin(), expected.rend());
  EXPECT_EQ(back, reversed);
}

TEST_F(Verdicts, RangesEqualOneRecordAtATimeAtAnyOffsetAndPastTheGrid) {
  // Ranges that start and end inside words, cross blocks, and run past the
  // grid's rows, over earlier verdicts; two stores of one grid compared.
  Resize(7, 9000);
  VerdictStore single(core.sgData);
  VerdictStore ranged(core.sgData);
  single.SetBucketRows(37);
  ranged.SetBucketRows(37);
  CountingObserver heard;
  ranged.SetObserver(&heard);
  std::mt19937 random(31);
  for (int step = 0; step < 200; ++step) {
    const auto col = static_cast<int32_t>(random() % 3);
    const auto first = static_cast<int32_t>(random() % 9500);
    std::vector<uint8_t> bad(1 + random() % 5000);
    for (uint8_t& b : bad) b = random() % 4 == 0 ? static_cast<uint8_t>(1 + random() % 255) : 0;
    for (size_t i = 0; i < bad.size(); ++i) single.Record(col, first + static_cast<int32_t>(i), bad[i] != 0);
    heard.seen.clear();
    const int64_t badBefore = ranged.BadCount();
    ranged.RecordRange(col, first, bad);
    if (step % 50 == 49) core.sgData.SetRowCount(core.sgData.RowCount() == 9000 ? 7000 : 9000);
    ASSERT_EQ(ranged.BadCount(), single.BadCount()) << step;
    ASSERT_EQ(ranged.BadCount(col), single.BadCount(col)) << step;
    ASSERT_TRUE(std::ranges::equal(ranged.Buckets(), single.Buckets())) << step;
    if (heard.seen.empty()) {
      EXPECT_EQ(ranged.BadCount(), badBefore);
    }
  }
  for (int32_t c = 0; c < 3; ++c) {
    for (int32_t r = 0; r < 15000; ++r) {
      ASSERT_EQ(ranged.IsBad(c, r), single.IsBad(c, r)) << c << "," << r;
      ASSERT_EQ(ranged.IsReached(c, r), single.IsReached(c, r)) << c << "," << r;
    }
  }
  EXPECT_EQ(ranged.BadRows(), single.BadRows());
  ranged.SetObserver(nullptr);
}
