#include "bench_table.h"

#include <cstdio>
#include <functional>

namespace {

using Cell = std::function<std::string(const ChildFigures&)>;

struct Row {
  const char* label;
  Cell cell;
};

std::string Thousands(long long n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string Duration(double s) {
  char buf[64];
  if (s < 1e-3) std::snprintf(buf, sizeof buf, "%.1f µs", s * 1e6);
  else std::snprintf(buf, sizeof buf, "%.1f ms", s * 1e3);
  return buf;
}

std::string Megabytes(double bytes) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f MB", bytes / 1e6);
  return buf;
}

std::string Ratio(double a, double b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f×", a / b);
  return buf;
}

// A time with its ratio to the baseline.
Cell Timed(const char* key) {
  return [key](const ChildFigures& r) { return Duration(r.At(key)) + " (" + Ratio(r.At(key), r.At("baseline")) + ")"; };
}

// A figure against a yardstick instead of the baseline: the read limit,
// the disk's time to write and flush what the save writes, Find Next.
Cell Against(const char* key, const char* yardstick) {
  return [key, yardstick](const ChildFigures& r) { return Ratio(r.At(key), r.At(yardstick)); };
}

Cell Count(const char* key) {
  return [key](const ChildFigures& r) { return Thousands(static_cast<long long>(r.At(key))); };
}

Cell Bytes(const char* key) {
  return [key](const ChildFigures& r) { return Megabytes(r.At(key)); };
}

// Memory with its ratio to the file's size.
Cell OfFile(const std::function<double(const ChildFigures&)>& bytes) {
  return [bytes](const ChildFigures& r) { return Megabytes(bytes(r)) + " (" + Ratio(bytes(r), r.At("file")) + " file)"; };
}

Cell Peak(const char* key) {
  return OfFile([key](const ChildFigures& r) { return r.At(key); });
}

std::vector<Row> SizeRows() {
  return {
      {"file size", Bytes("file")},
      {"threads of the load", Count("threads")},
      {"baseline: read the file whole, count its lines", Timed("baseline")},
      {"limit: read into huge-page memory uncleared, count the breaks with memchr", Timed("limit")},
      {"**Load command** (buLoadClick)", Timed("load")},
      {"  the first load, into the empty window", Timed("load.first")},
      {"  the same on one thread", Timed("load.onethread")},
      {"  of it: reading the file (ReadWholeFile)", Timed("load.read")},
      {"  LoadFileToStringGrid alone (read + fill)", Timed("load.file")},
      {"  for comparison: AutoSizeColumns pass, grid font", Timed("load.autosize")},
      {"  for comparison: CheckDataLength + CheckDataInList passes", Timed("load.checks")},
      {"first paint after the load", Timed("load.paint")},
      {"  the Load command against the limit", Against("load", "limit")},
      {"**Save command** (buSaveWithNewNameClick)", Timed("save")},
      {"  bytes it writes", Bytes("saved")},
      {"disk: write and fsync a new file of the save's size", Timed("disk")},
      {"  the Save command against the disk", Against("save", "disk")},
      {"  the Save command against the limit", Against("save", "limit")},
      {"keystroke re-check + repaint, row 0", Timed("key.first")},
      {"keystroke re-check + repaint, last row", Timed("key.last")},
      {"full paint, scrolled to the end", Timed("paint")},
      {"Find Next from the first cell to the last row", Timed("find.last")},
      {"Ctrl+Shift+L, rows like a state, every row shown", Timed("narrow.value")},
      {"  rows it shows", Count("narrow.rows")},
      {"  against Find Next to the last row (goal: at most 1×)", Against("narrow.value", "find.last")},
      {"  then Alt+Enter into column 1 of those rows (written, checked, one undo step)", Timed("fill.view")},
      {"Replace All, ma to MA in entire cells (checked, one undo step)", Timed("replaceall")},
      {"  cells it replaced", Count("replaceall.cells")},
      {"**Bad values dialog**: F7 to the table counted", Timed("dialog.open")},
      {"  keystroke re-check + repaint with the dialog open, row 0", Timed("dialog.key")},
      {"  Change All, ma to MA (checked, one undo step)", Timed("dialog.changeall")},
      {"    cells it changed", Count("dialog.changeall.cells")},
      {"  Change All Suggested", Timed("dialog.suggested")},
      {"    cells it changed", Count("dialog.suggested.cells")},
      {"resident memory, empty program", Bytes("rss.empty")},
      {"resident memory after the load, above empty",
       OfFile([](const ChildFigures& r) { return r.At("rss.loaded") - r.At("rss.empty"); })},
      {"peak resident: first load, into the empty window", Peak("peak.firstload")},
      {"peak resident: a load over a loaded grid", Peak("peak.reload")},
      {"peak resident: save", Peak("peak.save")},
  };
}

}  // namespace

void PrintTable(const std::vector<ChildFigures>& results, int runs) {
  std::string header = "| median of " + std::to_string(runs) + " runs";
  std::string rule = "|---";
  for (const ChildFigures& r : results) {
    header += " | " + Thousands(static_cast<long long>(r.At("lines"))) + " lines";
    rule += "|---:";
  }
  std::printf("%s |\n%s|\n", header.c_str(), rule.c_str());
  for (const Row& row : SizeRows()) {
    std::printf("| %s", row.label);
    for (const ChildFigures& r : results) std::printf(" | %s", row.cell(r).c_str());
    std::printf(" |\n");
  }
}

void PrintVerdictTable(const ChildFigures& r, int runs) {
  auto line = [&](const char* label, const char* key) {
    std::printf("| %s | %s |\n", label, Duration(r.At(key)).c_str());
  };
  std::printf("\n| median of %d | %s rows, the only bad cell the last |\n|---|---:|\n", 10 * runs,
              Thousands(static_cast<long long>(r.At("rows"))).c_str());
  line("F8 from the first cell to the bad cell (key to current cell, scrolled)", "f8");
  line("  the repaint after it", "f8.paint");
  line("  of it: the search in the verdict store", "find");
  line("one verdict change, count line and marks updated", "count");
  std::printf("\n| median of %d | %s rows, %s of them with a bad cell |\n|---|---:|\n", runs,
              Thousands(static_cast<long long>(r.At("rows"))).c_str(),
              Thousands(static_cast<long long>(r.At("badrows"))).c_str());
  line("bad-rows view on (Ctrl+Shift+B to the view built)", "view.on");
  line("  the repaint after it", "view.on.paint");
  line("  of it: the rows with a bad cell from the verdict store", "view.rows");
  line("full paint in the view, scrolled to the end", "view.paint");
  line("F8 in the view", "view.f8");
  line("bad-rows view off, with its repaint", "view.off");
}
