#include "window/findreplacedialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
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
#include "window/nulnote.h"

namespace {

QLineEdit* MakeField(QWidget* parent, const char* objectName, const QString& accessibleName,
                     const QString& description) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromUtf8(objectName));
  // A cell holds no line break; a pasted text is cut at its first one.
  field->setValidator(new SingleLineValidator(field));
  field->setMaxLength(kCellTextFieldLength);
  field->setAccessibleName(accessibleName);
  field->setAccessibleDescription(description);
  return field;
}

QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& caption, const QString& name,
                        const QString& help) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromUtf8(objectName));
  button->setAccessibleName(name);
  button->setToolTip(help);
  button->setAccessibleDescription(help);
  return button;
}

void AddShortcut(QWidget* parent, const QKeySequence& keys, const std::function<void()>& action) {
  auto* shortcut = new QShortcut(keys, parent);
  QObject::connect(shortcut, &QShortcut::activated, parent, action);
}

}  // namespace

FindReplaceDialog::FindReplaceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("findReplaceDialog"));
  setModal(false);

  find_ = MakeField(this, "findText", QStringLiteral("Find"),
                    QStringLiteral("The text to look for in the cells."));
  auto* findLabel = new QLabel(QStringLiteral("&Find:"), this);
  findLabel->setBuddy(find_);
  replace_ = MakeField(this, "replaceText", QStringLiteral("Replace with"),
                       QStringLiteral("The text that takes the place of each match."));
  replaceLabel_ = new QLabel(QStringLiteral("Replace &with:"), this);
  replaceLabel_->setBuddy(replace_);

  matchCase_ = new QCheckBox(QStringLiteral("Match &case"), this);
  matchCase_->setObjectName(QStringLiteral("matchCase"));
  matchCase_->setAccessibleName(QStringLiteral("Match case"));
  matchCase_->setToolTip(QStringLiteral("Capital and small letters A to Z count as different."));
  entireCells_ = new QCheckBox(QStringLiteral("&Entire cells"), this);
  entireCells_->setObjectName(QStringLiteral("entireCells"));
  entireCells_->setAccessibleName(QStringLiteral("Entire cells"));
  entireCells_->setToolTip(QStringLiteral("Only cells whose whole text is the text to find; empty, it finds the empty cells."));
  blockOnly_ = new QCheckBox(QStringLiteral("Selected &block only"), this);
  blockOnly_->setObjectName(QStringLiteral("blockOnly"));
  blockOnly_->setAccessibleName(QStringLiteral("Selected block only"));
  blockOnly_->setToolTip(
      QStringLiteral("Only the cells of the selected block; unticked, the whole grid or the rows shown."));
  blockOnly_->setEnabled(false);

  findNext_ = MakeButton(this, "findNext", QStringLiteral("Find &Next"), QStringLiteral("Find Next"),
                         QStringLiteral("Makes the next matching cell current (Enter, F3; Shift+F3 the previous)."));
  replaceOne_ = MakeButton(this, "replace", QStringLiteral("&Replace"), QStringLiteral("Replace"),
                           QStringLiteral("Replaces the matches in the current cell, then finds the next cell."));
  replaceAll_ = MakeButton(this, "replaceAll", QStringLiteral("Replace &All"), QStringLiteral("Replace All"),
                           QStringLiteral("Replaces every match at once, as one step that Ctrl+Z undoes."));
  auto* close = MakeButton(this, "close", QStringLiteral("Close"), QStringLiteral("Close"),
                           QStringLiteral("Closes this dialog (Escape); the found cell stays current."));
  findNext_->setDefault(true);

  scope_ = new QLabel(this);
  scope_->setObjectName(QStringLiteral("findScope"));
  matchCount_ = new QLabel(this);
  matchCount_->setObjectName(QStringLiteral("findMatchCount"));
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("findMessage"));
  message_->setWordWrap(true);
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* layout = new QGridLayout(this);
  layout->addWidget(findLabel, 0, 0);
  layout->addWidget(find_, 0, 1);
  layout->addWidget(findNext_, 0, 2);
  layout->addWidget(replaceLabel_, 1, 0);
  layout->addWidget(replace_, 1, 1);
  layout->addWidget(replaceOne_, 1, 2);
  layout->addWidget(matchCase_, 2, 0, 1, 2);
  layout->addWidget(replaceAll_, 2, 2);
  layout->addWidget(entireCells_, 3, 0, 1, 2);
  layout->addWidget(close, 3, 2);
  layout->addWidget(blockOnly_, 4, 0, 1, 2);
  layout->addWidget(scope_, 5, 0, 1, 3);
  layout->addWidget(matchCount_, 6, 0, 1, 3);
  layout->addWidget(message_, 7, 0, 1, 3);
  layout->addWidget(new NulNote(replace_, this), 8, 0, 1, 3);
  layout->setColumnMinimumWidth(1, 220);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // shrinks when Replace's row hides

  // Tab runs through the fields first, then the options, then the buttons.
  setTabOrder(find_, replace_);
  setTabOrder(replace_, matchCase_);
  setTabOrder(matchCase_, entireCells_);
  setTabOrder(entireCells_, blockOnly_);
  setTabOrder(blockOnly_, findNext_);
  setTabOrder(findNext_, replaceOne_);
  setTabOrder(replaceOne_, replaceAll_);
  setTabOrder(replaceAll_, close);

  connect(findNext_, &QPushButton::clicked, this, [this] { emit findRequested(true); });
  connect(replaceOne_, &QPushButton::clicked, this, [this] { emit replaceRequested(); });
  connect(replaceAll_, &QPushButton::clicked, this, [this] { emit replaceAllRequested(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // A changed question makes the last answer stale.
  settle_ = new QTimer(this);
  settle_->setSingleShot(true);
  settle_->setInterval(kSettleMs);
  connect(settle_, &QTimer::timeout, this, &FindReplaceDialog::questionSettled);
  connect(find_, &QLineEdit::textChanged, this, &FindReplaceDialog::QuestionChanged);
  connect(replace_, &QLineEdit::textChanged, this, [this] {
    SetMessage({});
    UpdateButtons();
  });
  for (QCheckBox* option : {matchCase_, entireCells_}) {
    connect(option, &QCheckBox::toggled, this, &FindReplaceDialog::QuestionChanged);
  }
  connect(blockOnly_, &QCheckBox::clicked, this, [this] {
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

void FindReplaceDialog::QuestionChanged() {
  SetMessage({});
  UpdateButtons();
  CountLater();
}

void FindReplaceDialog::CountLater() {
  matchCount_->clear();
  settle_->start();
}

void FindReplaceDialog::ShowMode(Mode mode) {
  mode_ = mode;
  const bool replacing = mode == Mode::Replace;
  setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
  replaceLabel_->setVisible(replacing);
  replace_->setVisible(replacing);
  replaceOne_->setVisible(replacing);
  replaceAll_->setVisible(replacing);
  matchCount_->setVisible(replacing);
}

void FindReplaceDialog::Open(Mode mode) {
  if (mode != mode_) SetMessage({});
  ShowMode(mode);
  if (!placed_) PlaceBesideParent();
  show();
  raise();
  activateWindow();
  find_->setFocus(Qt::ShortcutFocusReason);
  find_->selectAll();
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

void FindReplaceDialog::PlaceBesideParent() {
  placed_ = true;
  QWidget* window = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  if (window == nullptr) return;
  adjustSize();
  const QRect frame = window->frameGeometry();
  const QScreen* screen = window->screen();
  const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
  const int width = frameGeometry().width();
  // Right of the window if the screen has room there, else left of it, else
  // over its top right corner, where the grid's last columns are; a found
  // cell under it moves it off (MoveOff).
  QPoint at(frame.right() + 8, frame.top());
  if (room.isValid() && at.x() + width > room.right()) {
    if (frame.left() - 8 - width >= room.left()) {
      at.setX(frame.left() - 8 - width);
    } else {
      at.setX(std::max(room.left(), frame.right() - width - 24));
      at.setY(frame.top() + 48);
    }
  }
  move(at);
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

std::string FindReplaceDialog::FindBytes() const { return CellBytesOf(find_->text()); }
std::string FindReplaceDialog::ReplaceBytes() const { return CellBytesOf(replace_->text()); }

griddata::FindOptions FindReplaceDialog::Options() const {
  return griddata::FindOptions{matchCase_->isChecked(), entireCells_->isChecked()};
}

bool FindReplaceDialog::CanSearch() const { return !find_->text().isEmpty() || entireCells_->isChecked(); }

void FindReplaceDialog::UpdateButtons() {
  const bool can = CanSearch();
  findNext_->setEnabled(can);
  replaceOne_->setEnabled(can);
  replaceAll_->setEnabled(can);
}

void FindReplaceDialog::SetMessage(const QString& text) { message_->setText(text); }
QString FindReplaceDialog::Message() const { return message_->text(); }
void FindReplaceDialog::SetScope(const QString& text) { scope_->setText(text); }

void FindReplaceDialog::SetBlockChoice(bool available, bool ticked) {
  blockOnly_->setEnabled(available);
  blockOnly_->setChecked(available && ticked);
}

bool FindReplaceDialog::BlockOnly() const { return blockOnly_->isEnabled() && blockOnly_->isChecked(); }

void FindReplaceDialog::SetMatchCount(const QString& text) { matchCount_->setText(text); }
QString FindReplaceDialog::MatchCount() const { return matchCount_->text(); }
