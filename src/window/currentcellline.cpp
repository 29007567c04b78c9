#include "window/currentcellline.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>

#include "grid/gridfont.h"
#include "grid/groupedcount.h"

namespace {

const char* const kAccessibleName = "Current cell";

}  // namespace

CurrentCellLine::CurrentCellLine(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("laCurrentCell"));
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The window's font, unshaped as the grid's is: the line changes with
  // every keystroke that changes a verdict, and plain text needs no shaping.
  setFont(MakeGridFont(QFont()));
  setAccessibleName(QString::fromUtf8(kAccessibleName));
  setAccessibleDescription(QStringLiteral("Where the current cell is and why it shows its colours."));
}

QString CurrentCellLine::PlaceText(const Place& place) {
  const QString column = QStringLiteral("column %1").arg(GroupedCount(place.col));
  if (place.allRowsShown) return QStringLiteral("row %1, %2").arg(GroupedCount(place.row), column);
  // An ordinal and "the": the row's place among the rows shown, which no
  // reader takes for a count of rows.
  const QString among =
      place.viewRowCount == 1
          ? QStringLiteral("the only row shown")
          : QStringLiteral("%1 of the %2 rows shown")
                .arg(QString::fromStdString(griddata::GroupedOrdinal(place.viewRow + 1, LocaleGroupSeparator())),
                     GroupedCount(place.viewRowCount));
  return QStringLiteral("row %1 of %2, %3; %4").arg(GroupedCount(place.row), GroupedCount(place.rowCount), column, among);
}

void CurrentCellLine::Show(const Place& place, const QString& explanation, bool hasCells) {
  QString line;
  if (hasCells) {
    line = PlaceText(place);
    if (!explanation.isEmpty()) line += QStringLiteral(" \u2014 ") + explanation;
  }
  if (line == fullText_) return;
  fullText_ = line;
  ShowElided();
}

void CurrentCellLine::PlaceInMargin(const QRect& gridRect, int left, int windowHeight) {
  const int top = gridRect.y() + gridRect.height();
  const int right = gridRect.x() + gridRect.width();
  setGeometry(left, top, std::max(0, right - left), std::max(0, windowHeight - top));
}

void CurrentCellLine::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  ShowElided();
}

void CurrentCellLine::ShowElided() {
  const QString shown = fontMetrics().elidedText(fullText_, Qt::ElideRight, std::max(0, contentsRect().width()));
  if (shown != text()) setText(shown);
  setToolTip(shown == fullText_ ? QString() : fullText_);
  // A screen reader reads the whole line as the label's name.
  setAccessibleName(fullText_.isEmpty() ? QString::fromUtf8(kAccessibleName) : fullText_);
}
