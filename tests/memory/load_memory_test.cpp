// A load that runs out of memory at any point: each allocation the load makes
// is failed in turn, and every load either takes effect whole (texts, widths,
// colours and verdicts all the file's) or fails with "Not enough memory to
// load file ..." and the grid, its colours and verdicts as they were; a load
// that reads the file twice may instead fail after its first read with every
// cell empty, and then says so.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/fakes.h"
#include "core/grid_snapshot.h"
#include "core/scratch_files.h"
#include "griddata/grid_error.h"
#include "griddata/prx448_core.h"
#include "memory/failing_allocations.h"

using namespace griddata;
using namespace testing_fakes;

namespace {

// The snapshot of a grid, and which of its cells show the bad colours.
struct State {
  GridSnapshot grid;
  std::vector<bool> reached, bad;
  bool operator==(const State&) const = default;
};

State StateOf(const Tprx448Core& core) {
  State s{Snapshot(core), {}, {}};
  for (int32_t r = 0; r < core.sgData.RowCount(); ++r) {
    for (int32_t c = 0; c < core.sgData.ColCount(); ++c) {
      s.reached.push_back(core.Verdicts().IsReached(c, r));
      s.bad.push_back(core.Verdicts().IsBad(c, r));
    }
  }
  return s;
}

std::string Lines(int count, const char* stem, const char* state) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    bytes += std::string(stem) + std::to_string(i) + "," + (i % 3 == 0 ? "XX" : state) + "," +
             (i % 4 == 0 ? "far too long for the rule" : "ok") + (i % 5 == 0 ? "\r\n" : ",x\n");
  }
  return bytes;
}

using Load = void (Tprx448Core::*)(const std::string&);

struct LoadCase {
  const char* name;
  Load load;
  bool twoReads;
  int threads;
};

void PrintTo(const LoadCase& tc, std::ostream* os) { *os << tc.name; }

class LoadMemory : public ::testing::TestWithParam<LoadCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Made());
    ASSERT_TRUE(WriteBytes(Path("old.txt"), Lines(40, "old row ", "CA")));
    ASSERT_TRUE(WriteBytes(Path("new.txt"), Lines(70, "the new file's row ", "MA")));
  }
  std::string Path(const std::string& name) const { return scratch_.Path(name); }

  // A grid with texts, an edit, checks past the colour tables and colours of
  // its own, ready for the load of the case.
  std::unique_ptr<Tprx448Core> BusyCore() {
    auto core = std::make_unique<Tprx448Core>();
    core->InitGridData();
    core->sgData.SetTextMeasure(&measure_);
    core->SetLoadThreads(GetParam().threads);
    core->LoadSizeAndCheck(Path("old.txt"));
    core->sgData.SetCells(5, 30, "typed");
    core->SetCellFgBg(1, 33, 0x111111, 0x222222);
    core->SetTwoReadLoadsFromForTests(GetParam().twoReads ? 0 : Tprx448Core::kTwoReadLoadsFrom);
    return core;
  }

  ScratchDir scratch_;
  ByteWidthMeasure measure_{true};
};

TEST_P(LoadMemory, EveryAllocationFailedInTurnLoadsWholeOrChangesNothing) {
  const LoadCase& tc = GetParam();
  const std::string name = Path("new.txt");
  const std::string outOfMemory = "Not enough memory to load file \"" + name + "\"";
  const std::string letGo = "\rThe grid's cells are now empty: their old texts had been let go to make room for the file.";

  std::unique_ptr<Tprx448Core> core = BusyCore();
  const State before = StateOf(*core);
  testing_fakes::ArmAllocations(-1);
  (core.get()->*tc.load)(name);
  const int64_t allocations = testing_fakes::DisarmAllocations();
  const State loaded = StateOf(*core);
  ASSERT_GT(allocations, 10);

  int refused = 0;
  // Past the count a few more, for the threads' allocations, whose number
  // may vary from run to run.
  for (int64_t failAt = 1; failAt <= allocations + 20; ++failAt) {
    SCOPED_TRACE(failAt);
    core = BusyCore();
    std::string error = "(no error)";
    testing_fakes::ArmAllocations(failAt - 1);  // the failAt-th from now
    try {
      (core.get()->*tc.load)(name);
      testing_fakes::DisarmAllocations();
    } catch (const GridError& e) {
      testing_fakes::DisarmAllocations();
      error = e.what();
    } catch (const std::exception& e) {
      testing_fakes::DisarmAllocations();
      error = std::string("an exception other than the grid's own: ") + e.what();
    }
    if (error == "(no error)") {
      EXPECT_EQ(StateOf(*core), loaded);
    } else if (error == outOfMemory) {
      ++refused;
      EXPECT_EQ(StateOf(*core), before);
    } else if (tc.twoReads && error == outOfMemory + letGo) {
      ++refused;
      ASSERT_EQ(core->sgData.RowCount(), before.grid.rows);
      ASSERT_EQ(core->sgData.ColCount(), before.grid.cols);
      for (int32_t r = 0; r < core->sgData.RowCount(); ++r) {
        for (int32_t c = 0; c < core->sgData.ColCount(); ++c) EXPECT_FALSE(core->sgData.IsWritten(c, r)) << c << "," << r;
      }
    } else {
      ADD_FAILURE() << error;
    }
  }
  EXPECT_GT(refused, 0);
}

const LoadCase kLoadCases[] = {
    {"LoadSizeAndCheck", &Tprx448Core::LoadSizeAndCheck, false, 1},
    {"LoadSizeAndCheckOnThreeThreads", &Tprx448Core::LoadSizeAndCheck, false, 3},
    {"LoadSizeAndCheckInTwoReads", &Tprx448Core::LoadSizeAndCheck, true, 1},
    {"LoadFileToStringGrid", &Tprx448Core::LoadFileToStringGrid, false, 1},
    {"LoadFileToStringGridInTwoReads", &Tprx448Core::LoadFileToStringGrid, true, 1},
};

INSTANTIATE_TEST_SUITE_P(Loads, LoadMemory, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// A file of no lines: the grid is cleared and given back its rows, which the
// checks then reach.
TEST(LoadMemoryOfAnEmptyFile, EveryAllocationFailedInTurnLoadsWholeOrChangesNothing) {
  ScratchDir scratch;
  ASSERT_TRUE(scratch.Made());
  ASSERT_TRUE(WriteBytes(scratch.Path("old.txt"), Lines(40, "old row ", "CA")));
  ASSERT_TRUE(WriteBytes(scratch.Path("empty.txt"), ""));
  const std::string name = scratch.Path("empty.txt");
  const auto busy = [&] {
    auto core = std::make_unique<Tprx448Core>();
    core->InitGridData();
    core->LoadSizeAndCheck(scratch.Path("old.txt"));
    core->SetCellFgBg(2, 35, 0x111111, 0x222222);
    return core;
  };
  std::unique_ptr<Tprx448Core> core = busy();
  const State before = StateOf(*core);
  testing_fakes::ArmAllocations(-1);
  core->LoadSizeAndCheck(name);
  const int64_t allocations = testing_fakes::DisarmAllocations();
  const State loaded = StateOf(*core);
  ASSERT_GT(allocations, 3);
  for (int64_t failAt = 1; failAt <= allocations; ++failAt) {
    SCOPED_TRACE(failAt);
    core = busy();
    std::string error = "(no error)";
    testing_fakes::ArmAllocations(failAt - 1);  // the failAt-th from now
    try {
      core->LoadSizeAndCheck(name);
      testing_fakes::DisarmAllocations();
    } catch (const GridError& e) {
      testing_fakes::DisarmAllocations();
      error = e.what();
    } catch (const std::exception& e) {
      testing_fakes::DisarmAllocations();
      error = std::string("an exception other than the grid's own: ") + e.what();
    }
    if (error == "(no error)") {
      EXPECT_EQ(StateOf(*core), loaded);
    } else {
      EXPECT_EQ(error, "Not enough memory to load file \"" + name + "\"");
      EXPECT_EQ(StateOf(*core), before);
    }
  }
}

}  // namespace
