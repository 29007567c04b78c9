#include "window/gotorow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "grid/badcellnavigation.h"
#include "grid/gridcommands.h"
#include "grid/gridwidget.h"
#include "grid/groupedcount.h"
#include "grid/handlerguard.h"
#include "griddata/editing/typed_row.h"
#include "window/activation.h"
#include "window/tooldialogplace.h"
#include "window/rownumberfield.h"

GoToRowDialog::GoToRowDialog(QWidget* parent, int32_t row, int32_t rowCount) : QDialog(parent) {
  setObjectName(QStringLiteral("goToRowDialog"));
  setWindowTitle(QStringLiteral("Go to row"));
  field_ = new RowNumberField(this);
  field_->setObjectName(QStringLiteral("goToRowField"));
  field_->setRange(0, std::max(0, rowCount - 1));
  field_->setGroupSeparatorShown(true);
  field_->setAccessibleName(QStringLiteral("Row"));
  field_->setValue(row);
  auto* label = new QLabel(QStringLiteral("&Row, counted from 0 (0 to %1):").arg(GroupedCount(std::max(0, rowCount - 1))), this);
  label->setBuddy(field_);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("goToRowNote"));
  note_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  QPushButton* go = buttons->addButton(QStringLiteral("&Go"), QDialogButtonBox::AcceptRole);
  go->setObjectName(QStringLiteral("goToRowGo"));
  go->setDefault(true);
  // Go asks; the controller decides whether the box closes.
  connect(buttons, &QDialogButtonBox::accepted, this, &GoToRowDialog::goRequested);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(field_);
  layout->addWidget(note_);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  field_->selectAll();
}

int32_t GoToRowDialog::Row() const { return field_->value(); }

QString GoToRowDialog::TypedText() const { return field_->TypedText(); }

void GoToRowDialog::SetRow(int32_t row) { field_->SetRow(row); }

void GoToRowDialog::ShowTyped(const QString& text) { field_->ShowTyped(text); }

QSpinBox* GoToRowDialog::Field() const { return field_; }

void GoToRowDialog::SetNote(const QString& text) { note_->setText(text); }
QString GoToRowDialog::Note() const { return note_->text(); }

GoToRow::GoToRow(QWidget* window, GridWidget* grid) : QObject(window), window_(window), grid_(grid) {
  grid_->Commands().Bind(GridCommand::GoToRow, [this] { Open(); });
}

QString GoToRow::NotShownNote(int32_t asked, int32_t shown, bool after) {
  return after ? QStringLiteral("Row %1 is not among the rows shown: this is row %2, the next one shown.")
                     .arg(GroupedCount(asked), GroupedCount(shown))
               : QStringLiteral("Row %1 is not among the rows shown: this is row %2, the last one shown.")
                     .arg(GroupedCount(asked), GroupedCount(shown));
}

namespace {

// A typed text as a note names it: a long paste by its start, so that the
// box keeps its size.
QString Named(const QString& typed) {
  constexpr int kShownChars = 40;
  return typed.size() <= kShownChars ? typed : typed.left(kShownChars) + QChar(0x2026);
}

}  // namespace

QString GoToRow::PastLastNote(const QString& typed, int32_t last, bool lastShown) {
  return lastShown ? QStringLiteral("Row %1 is past the last row: this is row %2, the last one.")
                         .arg(Named(typed), GroupedCount(last))
                   : QStringLiteral("Row %1 is past the last row: this is row %2, the last one shown.")
                         .arg(Named(typed), GroupedCount(last));
}

QString GoToRow::NotARowNote(const QString& typed, int32_t last) {
  const QString range = QStringLiteral("a row number from 0 to %1").arg(GroupedCount(last));
  if (typed.isEmpty()) return QStringLiteral("Type %1.").arg(range);
  return QStringLiteral("\"%1\" is not a row number: type %2.").arg(Named(typed), range);
}

void GoToRow::Open() {
  if (grid_->Grid() == nullptr || grid_->ViewRowCount() == 0 || grid_->Grid()->ColCount() == 0) {
    prx448::Beep();
    return;
  }
  GoToRowDialog box(window_, grid_->CurrentRow(), grid_->Grid()->RowCount());
  connect(&box, &GoToRowDialog::goRequested, &box, [this, &box] {
    bool reached = false;
    prx448::RunHandler([&] { reached = GoToTyped(box); });
    if (reached) box.accept();
  });
  PlaceToolDialog(&box, window_, CurrentCellOnScreen(*grid_));
  box.exec();
  prx448::GiveActivationBack(window_);
  grid_->setFocus(Qt::OtherFocusReason);
}

bool GoToRow::GoToTyped(GoToRowDialog& box) {
  const QString typed = box.TypedText();
  const std::string text = typed.toStdString();
  const int32_t last = grid_->Grid()->RowCount() - 1;
  const QString trimmed = QString::fromStdString(std::string(griddata::TrimmedRowText(text)));
  const griddata::TypedRow read = griddata::ReadTypedRow(text, LocaleGroupSeparator(), last + 1);
  if (read.kind == griddata::TypedRow::Kind::kNotARow) {
    box.ShowTyped(typed);
    box.SetNote(NotARowNote(trimmed, last));
    return false;
  }
  if (read.kind == griddata::TypedRow::Kind::kRow) return Go(read.row, box);
  // Past the last row: the last row, or the last one shown.
  const griddata::RowMap& rows = grid_->RowMapping();
  const bool lastShown = grid_->ShowsAllRows() || rows.ToViewRow(last) >= 0;
  const int32_t target = lastShown ? last : rows.ToGridRow(grid_->ViewRowCount() - 1);
  grid_->SetCurrentCell(grid_->CurrentCol(), target);
  box.SetRow(target);
  box.SetNote(PastLastNote(trimmed, target, lastShown));
  return false;
}

bool GoToRow::Go(int32_t row, GoToRowDialog& box) {
  const griddata::RowMap& rows = grid_->RowMapping();
  const int32_t col = grid_->CurrentCol();
  if (grid_->ShowsAllRows() || rows.ToViewRow(row) >= 0) {
    grid_->SetCurrentCell(col, row);
    return true;
  }
  // Not shown: the first row shown after it, else the last one shown.
  const int32_t viewRow = rows.ViewRowsBefore(row);
  const bool after = viewRow < grid_->ViewRowCount();
  const int32_t shown = rows.ToGridRow(after ? viewRow : grid_->ViewRowCount() - 1);
  grid_->SetCurrentCell(col, shown);
  box.SetRow(shown);
  box.SetNote(NotShownNote(row, shown, after));
  return false;
}
