#include "griddata/checks/fix_plan.h"

namespace griddata {

std::vector<FixLine> MakeFixPlan(const StringGrid&, const VerdictStore&, const CheckTable&, const RowMap&) { return {}; }

std::vector<CellWrite> PlanWrites(const StringGrid&, const VerdictStore&, const CheckTable&, const RowMap&,
                                  const std::vector<std::pair<FixLine, std::string>>&) {
  return {};
}

}  // namespace griddata
