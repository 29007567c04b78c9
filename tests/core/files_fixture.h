#pragma once
// The fixture of the tests that load and save real files.

#include <gtest/gtest.h>

#include <string>

#include "core/fakes.h"
#include "core/grid_snapshot.h"
#include "core/scratch_files.h"
#include "griddata/prx448_core.h"

namespace testing_fakes {

// A scratch directory and a core that loads and saves in it, with a view
// and a message sink that record what the core tells them.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Made());
    core.InitGridData();
    core.sgData.SetView(&view);
    core.SetMessages(&messages);
  }
  std::string Path(const std::string& name) const { return scratch_.Path(name); }
  void Load(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(WriteBytes(Path(name), bytes)) << Path(name);
    core.LoadFileToStringGrid(Path(name));
  }
  // A grid with texts, edits and verdicts in it.
  void MakeBusyGrid() {
    Load("busy.txt", "a,CA,short\r\nb,TX,much too long text\r\nc,NY,x,,,,last\r\nd\r\ne,MA\r\n");
    core.sgData.SetCells(5, 0, "typed");
    core.CheckDataLength(2, 10);
    core.CheckDataInList(1);
    core.SetCellFgBg(0, 4, 0x111111, 0x222222);
  }
  std::string Confirmation(const std::string& name) const {
    return "CSV re-saved, to " + name + ". (If a file of that name existed previously, it was over-written.";
  }

  ScratchDir scratch_;
  const std::string& dir_ = scratch_.Dir();
  griddata::Tprx448Core core;
  RecordingView view;
  RecordingMessages messages;
};

}  // namespace testing_fakes
