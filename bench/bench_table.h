#pragma once
// The benchmark's tables, in Markdown, from the "key value" lines its child
// processes print.

#include <map>
#include <string>
#include <vector>

struct ChildFigures {
  std::map<std::string, double> values;
  double At(const std::string& key) const { return values.at(key); }
};

// One column a data file: each command's median, also as a ratio to
// reading the file and counting its lines, and the resident memory.
void PrintTable(const std::vector<ChildFigures>& results, int runs);

// The verdict child's figures, on one grid.
void PrintVerdictTable(const ChildFigures& r, int runs);
