#include "griddata/checks/current_cell_state.h"

#include "griddata/checks/verdict_texts.h"
#include "griddata/prx448_core.h"

namespace griddata {

CurrentCellState::Inputs CurrentCellState::InputsOf(const Tprx448Core& core, int32_t col, int32_t row) {
  Inputs in;
  in.col = col;
  in.row = row;
  const CheckedColumn* deciding = DecidingCheck(core.CheckedColumns(), col);
  // An unchecked column's sentence is empty whatever the cell holds.
  if (deciding == nullptr) return in;
  in.checked = true;
  in.kind = deciding->rule.kind;
  in.maxBytes = deciding->rule.maxBytes;
  in.accepted = deciding->rule.accepted.data();
  in.acceptedCount = deciding->rule.accepted.size();
  in.reached = core.Verdicts().IsReached(col, row);
  in.bad = core.Verdicts().IsBad(col, row);
  in.text = core.sgData.CellText(col, row);
  return in;
}

const std::string& CurrentCellState::Explanation(const Tprx448Core& core, int32_t col, int32_t row) {
  Inputs in = InputsOf(core, col, row);
  if (inputs_ == in) return explanation_;
  // The inputs are kept only once the sentence is, so a failure on the way
  // leaves nothing half-taken.
  explanation_ = ExplainCell(core, col, row);
  inputs_ = std::move(in);
  ++taken_;
  return explanation_;
}

}  // namespace griddata
