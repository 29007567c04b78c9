#pragma once
// The few things the grid library needs from whatever shows it. The window
// implements these with the GUI toolkit; tests implement them with fakes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace griddata {

// Repaint requests and the in-place editor, as the grid model sees its view.
class IGridView {
 public:
  virtual ~IGridView() = default;
  virtual void RepaintCell(int32_t col, int32_t row) = 0;
  // After a change of the row or column count.
  virtual void RepaintAll() = 0;
  // After a change of a column's width: that column and all to its right.
  virtual void RepaintFromColumn(int32_t col) = 0;
  virtual bool EditorIsOpenOn(int32_t col, int32_t row) const = 0;
  // Set the open editor's text from its cell.
  virtual void ReloadEditor() = 0;
};

// Widths of texts in the grid's font.
class ITextMeasure {
 public:
  virtual ~ITextMeasure() = default;
  // Width in pixels of a UTF-8 text drawn as one line.
  virtual int32_t TextWidth(std::string_view utf8) = 0;
  // Optional fast path. When the font draws a text made only of the printable
  // ASCII characters (32 to 126) as the plain sum of their advances, fills
  // advances64 with each character's advance in 1/64 pixel and returns true;
  // such a text is then (sum + 32) / 64 pixels wide.
  virtual bool AsciiAdvances(std::array<int32_t, 128>& advances64) {
    (void)advances64;
    return false;
  }
};

// Told now and then, between rows, that a long pass over the grid (a load,
// the column checks, a save) is still running, so that a window can keep
// itself painted and show how far it has come: at row `row` of `rowCount` of
// the pass, or rowCount 0 while the number of rows is not known yet; and
// `done`, from 0 to 1, of the whole command, in which each of its passes has
// its share (StringGrid::SetProgressShare). It must not change the grid.
class IProgress {
 public:
  virtual ~IProgress() = default;
  virtual void StillBusy(int64_t row, int64_t rowCount, double done) = 0;
};

// The program's own message boxes.
class IMessages {
 public:
  virtual ~IMessages() = default;
  // Modal; returns when the user has closed the box. A CR starts a new line.
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace griddata
