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
#include "window/activation.h"
#include "window/tooldialogplace.h"

GoToRowDialog::GoToRowDialog(QWidget* parent, int32_t row, int32_t rowCount) : QDialog(parent) {
  setObjectName(QStringLiteral("goToRowDialog"));
  setWindowTitle(QStringLiteral("Go to row"));
  field_ = new QSpinBox(this);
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

void GoToRowDialog::SetRow(int32_t row) {
  field_->setValue(row);
  field_->selectAll();
}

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

void GoToRow::Open() {
  if (grid_->Grid() == nullptr || grid_->ViewRowCount() == 0 || grid_->Grid()->ColCount() == 0) {
    prx448::Beep();
    return;
  }
  GoToRowDialog box(window_, grid_->CurrentRow(), grid_->Grid()->RowCount());
  connect(&box, &GoToRowDialog::goRequested, &box, [this, &box] {
    bool reached = false;
    prx448::RunHandler([&] { reached = Go(box.Row(), box); });
    if (reached) box.accept();
  });
  PlaceToolDialog(&box, window_, CurrentCellOnScreen(*grid_));
  box.exec();
  prx448::GiveActivationBack(window_);
  grid_->setFocus(Qt::OtherFocusReason);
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
