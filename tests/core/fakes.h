#pragma once
// Test doubles shared by the core tests: a view that records what the grid
// asks of it, a text measure of one pixel per byte, and a message sink.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "griddata/grid_error.h"
#include "griddata/interfaces.h"

namespace testing_fakes {

struct ViewEvent {
  enum Kind { kCell, kAll, kFromColumn, kReload };
  Kind kind;
  int32_t col = -1;
  int32_t row = -1;
  bool operator==(const ViewEvent&) const = default;
};

inline ViewEvent CellRepaint(int32_t col, int32_t row) { return {ViewEvent::kCell, col, row}; }
inline ViewEvent AllRepaint() { return {ViewEvent::kAll}; }
inline ViewEvent FromColumnRepaint(int32_t col) { return {ViewEvent::kFromColumn, col}; }
inline ViewEvent EditorReload() { return {ViewEvent::kReload}; }

// The message of the grid error an action raises, or "(no error)".
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const griddata::GridError& e) {
    return e.what();
  }
  return "(no error)";
}

class RecordingView : public griddata::IGridView {
 public:
  void RepaintCell(int32_t col, int32_t row) override {
    events.push_back(CellRepaint(col, row));
    if (onRepaintCell) onRepaintCell(col, row);
  }
  void RepaintAll() override { events.push_back(AllRepaint()); }
  void RepaintFromColumn(int32_t col) override { events.push_back(FromColumnRepaint(col)); }
  bool EditorIsOpenOn(int32_t col, int32_t row) const override {
    return editorOpen && col == editorCol && row == editorRow;
  }
  void ReloadEditor() override { events.push_back(EditorReload()); }

  void OpenEditor(int32_t col, int32_t row) {
    editorOpen = true;
    editorCol = col;
    editorRow = row;
  }
  size_t Count(ViewEvent::Kind kind) const {
    size_t n = 0;
    for (const ViewEvent& e : events) n += e.kind == kind ? 1 : 0;
    return n;
  }

  std::vector<ViewEvent> events;
  std::function<void(int32_t, int32_t)> onRepaintCell;
  bool editorOpen = false;
  int32_t editorCol = -1;
  int32_t editorRow = -1;
};

// One pixel per byte. With asciiFastPath it also offers the per-character
// advances (64/64 pixel each), which must give the same widths.
class ByteWidthMeasure : public griddata::ITextMeasure {
 public:
  explicit ByteWidthMeasure(bool asciiFastPath = false) : asciiFastPath_(asciiFastPath) {}
  int32_t TextWidth(std::string_view utf8) override {
    ++calls;
    return static_cast<int32_t>(utf8.size());
  }
  bool AsciiAdvances(std::array<int32_t, 128>& advances64) override {
    if (!asciiFastPath_) return false;
    advances64.fill(64);
    return true;
  }
  int calls = 0;

 private:
  bool asciiFastPath_;
};

class RecordingMessages : public griddata::IMessages {
 public:
  void ShowMessage(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

}  // namespace testing_fakes
