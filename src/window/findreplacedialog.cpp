#include "window/findreplacedialog.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "grid/editortext.h"
#include "grid/fieldlength.h"
#include "grid/singlelinevalidator.h"
#include "ui_findreplacedialog.h"
#include "window/nulnote.h"

namespace {

void AddShortcut(QWidget* parent, const QKeySequence& keys, const std::function<void()>& action) {
  auto* shortcut = new QShortcut(keys, parent);
  QObject::connect(shortcut, &QShortcut::activated, parent, action);
}

}  // namespace

// The controls, their texts, layout and tab order (the fields first, then
// the options, then the buttons) are in findreplacedialog.ui; the layout's
// fixed size makes the dialog shrink when Replace's row hides.
FindReplaceDialog::FindReplaceDialog(QWidget* parent)
    : ToolDialog(parent), ui_(std::make_unique<Ui::FindReplaceDialog>()) {
  ui_->setupUi(this);
  // A cell holds no line break; a pasted text is cut at its first one.
  for (QLineEdit* field : {ui_->findText, ui_->replaceText}) {
    field->setValidator(new SingleLineValidator(field));
    field->setMaxLength(kCellTextFieldLength);
  }
  // What "Replace with" will store, when a NUL cuts it.
  ui_->layout->addWidget(new NulNote(ui_->replaceText, this), 8, 0, 1, 3);

  connect(ui_->findNext, &QPushButton::clicked, this, [this] { emit findRequested(true); });
  connect(ui_->replace, &QPushButton::clicked, this, [this] { emit replaceRequested(); });
  connect(ui_->replaceAll, &QPushButton::clicked, this, [this] { emit replaceAllRequested(); });
  connect(ui_->close, &QPushButton::clicked, this, &QDialog::reject);
  // A changed question makes the last answer stale.
  settle_ = new QTimer(this);
  settle_->setSingleShot(true);
  settle_->setInterval(kSettleMs);
  connect(settle_, &QTimer::timeout, this, &FindReplaceDialog::questionSettled);
  connect(ui_->findText, &QLineEdit::textChanged, this, &FindReplaceDialog::QuestionChanged);
  connect(ui_->replaceText, &QLineEdit::textChanged, this, [this] {
    SetMessage({});
    UpdateButtons();
  });
  for (QCheckBox* option : {ui_->matchCase, ui_->entireCells}) {
    connect(option, &QCheckBox::toggled, this, &FindReplaceDialog::QuestionChanged);
  }
  connect(ui_->blockOnly, &QCheckBox::clicked, this, [this] {
    emit blockOnlyToggled();
    QuestionChanged();
  });

  AddShortcut(this, QKeySequence(Qt::Key_F3), [this] { emit findRequested(true); });
  AddShortcut(this, QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { emit findRequested(false); });
  AddShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_F), [this] { Open(Mode::Find); });
  AddShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_H), [this] { Open(Mode::Replace); });

  ShowMode(Mode::Find);
  UpdateButtons();
}

FindReplaceDialog::~FindReplaceDialog() = default;

QLineEdit* FindReplaceDialog::FindField() const { return ui_->findText; }
QLineEdit* FindReplaceDialog::ReplaceField() const { return ui_->replaceText; }

void FindReplaceDialog::QuestionChanged() {
  SetMessage({});
  UpdateButtons();
  CountLater();
}

void FindReplaceDialog::CountLater() {
  ui_->findMatchCount->clear();
  settle_->start();
}

void FindReplaceDialog::ShowMode(Mode mode) {
  mode_ = mode;
  const bool replacing = mode == Mode::Replace;
  setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
  ui_->replaceLabel->setVisible(replacing);
  ui_->replaceText->setVisible(replacing);
  ui_->replace->setVisible(replacing);
  ui_->replaceAll->setVisible(replacing);
  ui_->findMatchCount->setVisible(replacing);
}

void FindReplaceDialog::Open(Mode mode, const QRect& currentCell) {
  if (mode != mode_) SetMessage({});
  ShowMode(mode);
  ShowInFront(ui_->findText, currentCell);
  ui_->findText->selectAll();
}

void FindReplaceDialog::keyPressEvent(QKeyEvent* event) {
  // Enter presses the default button, Find Next; Shift+Enter looks back.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
    if (CanSearch()) emit findRequested(false);
    return;
  }
  QDialog::keyPressEvent(event);
}

void FindReplaceDialog::MoveOff(const QRect& globalRect) {
  const QRect frame = frameGeometry();
  if (!isVisible() || !frame.intersects(globalRect)) return;
  const QScreen* screen = this->screen();
  const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
  const auto fits = [&](const QRect& r) { return !room.isValid() || room.contains(r); };
  const int gap = 8;
  const QPoint offset = pos() - frame.topLeft();  // the window frame's margin
  const int x = room.isValid() ? std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width()))
                               : frame.left();
  const int y = room.isValid() ? std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height()))
                               : frame.top();
  const QRect candidates[] = {
      QRect(QPoint(x, globalRect.bottom() + gap), frame.size()),                    // below the cell
      QRect(QPoint(x, globalRect.top() - gap - frame.height()), frame.size()),     // above it
      QRect(QPoint(globalRect.right() + gap, y), frame.size()),                     // right of it
      QRect(QPoint(globalRect.left() - gap - frame.width(), y), frame.size()),      // left of it
  };
  for (const QRect& place : candidates) {
    if (fits(place) && !place.intersects(globalRect)) {
      move(place.topLeft() + offset);
      return;
    }
  }
}

std::string FindReplaceDialog::FindBytes() const { return CellBytesOf(ui_->findText->text()); }
std::string FindReplaceDialog::ReplaceBytes() const { return CellBytesOf(ui_->replaceText->text()); }

griddata::FindOptions FindReplaceDialog::Options() const {
  return griddata::FindOptions{ui_->matchCase->isChecked(), ui_->entireCells->isChecked()};
}

bool FindReplaceDialog::CanSearch() const { return !ui_->findText->text().isEmpty() || ui_->entireCells->isChecked(); }

void FindReplaceDialog::UpdateButtons() {
  const bool can = CanSearch();
  ui_->findNext->setEnabled(can);
  ui_->replace->setEnabled(can);
  ui_->replaceAll->setEnabled(can);
}

void FindReplaceDialog::SetMessage(const QString& text) { ui_->findMessage->setText(text); }
QString FindReplaceDialog::Message() const { return ui_->findMessage->text(); }
void FindReplaceDialog::SetScope(const QString& text) { ui_->findScope->setText(text); }

void FindReplaceDialog::SetBlockChoice(bool available, bool ticked) {
  ui_->blockOnly->setEnabled(available);
  ui_->blockOnly->setChecked(available && ticked);
}

bool FindReplaceDialog::BlockOnly() const { return ui_->blockOnly->isEnabled() && ui_->blockOnly->isChecked(); }

void FindReplaceDialog::SetMatchCount(const QString& text) { ui_->findMatchCount->setText(text); }
QString FindReplaceDialog::MatchCount() const { return ui_->findMatchCount->text(); }
