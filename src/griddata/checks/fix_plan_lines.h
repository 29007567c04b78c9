#pragma once
// Lines of a plan of fixes as text, for the clipboard: one line per plan
// line, its column, the text it changes from, the text it changes to (empty
// for none), its number of cells and why, separated by tabs and each ended by
// CR LF, the texts quoted as the list of bad cells quotes its fields.

#include <string>
#include <vector>

#include "griddata/checks/fix_plan.h"

namespace griddata {

// Each line with the `to` it has now (the suggestion, or what the user typed).
std::string FixPlanLines(const std::vector<FixLine>& lines);

}  // namespace griddata
