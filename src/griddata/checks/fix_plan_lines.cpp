#include "griddata/checks/fix_plan_lines.h"

#include "griddata/checks/bad_cell_list.h"

namespace griddata {

std::string FixPlanLines(const std::vector<FixLine>& lines) {
  std::string out;
  for (const FixLine& line : lines) {
    out += std::to_string(line.col);
    out += '\t';
    AppendListField(out, line.from);
    out += '\t';
    AppendListField(out, line.to);
    out += '\t';
    out += std::to_string(line.cells);
    out += '\t';
    AppendListField(out, line.why);
    out += "\r\n";
  }
  return out;
}

}  // namespace griddata
