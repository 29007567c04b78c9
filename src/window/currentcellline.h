#pragma once
// The right part of the window's bottom margin: where the current cell is
// and, in a checked column, why it shows its colours. "row 4,201, column 2 —
// Too long: 12 bytes; column 2 holds at most 10." It follows every move and
// every keystroke in the editor, so the verdict stays readable while the
// editor covers the cell's colours. Rows and columns are counted from 0, as
// in the count line and the error messages.

#include <QLabel>
#include <QString>
#include <cstdint>

class CurrentCellLine : public QLabel {
  Q_OBJECT

 public:
  explicit CurrentCellLine(QWidget* parent = nullptr);

  // Where a cell is: "row 4,201, column 2", or, when only some rows are
  // shown, "row 4,201 of 10,000,000, column 2; 12th of the 4,000 rows
  // shown" (view row 11, the first being "1st"), or "...; the only row
  // shown".
  struct Place {
    int32_t col = 0;
    int32_t row = 0;
    int64_t rowCount = 0;
    int64_t viewRow = 0;
    int64_t viewRowCount = 0;
    bool allRowsShown = true;
  };
  static QString PlaceText(const Place& place);

  // Shows the place and the explanation (empty for an unchecked column);
  // nothing when the grid has no cells.
  void Show(const Place& place, const QString& explanation, bool hasCells);

  // In the margin under a grid at `gridRect`, from `left` to the grid's right
  // edge, right-aligned; a text too long for that width is cut with an
  // ellipsis and kept whole in the tooltip and the accessible name.
  void PlaceInMargin(const QRect& gridRect, int left, int windowHeight);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowElided();

  QString fullText_;
};
