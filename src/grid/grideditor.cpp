#include "grid/grideditor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>

#include "grid/editortext.h"
#include "grid/fieldlength.h"
#include "grid/gridcommands.h"
#include "grid/singlelinevalidator.h"

GridEditor::GridEditor(QWidget* grid, QWidget* viewport) : grid_(grid), line_(new QLineEdit(viewport)) {
  line_->setObjectName(QStringLiteral("cellEditor"));
  line_->setFrame(false);
  line_->setValidator(new SingleLineValidator(line_));
  line_->setMaxLength(kCellTextFieldLength);
  line_->hide();
  line_->installEventFilter(this);
  connect(line_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!reloading_ && open_) emit textEdited(text);
  });
}

GridEditor::~GridEditor() {
  // The line editor outlives this object inside the viewport: nothing of it
  // may reach here once it is gone.
  line_->removeEventFilter(this);
  disconnect(line_, nullptr, this, nullptr);
}

void GridEditor::SetFont(const QFont& font) { line_->setFont(font); }

bool GridEditor::CanHold(const QString& text) const { return text.size() <= line_->maxLength(); }

void GridEditor::SetTextQuietly(const QString& text) {
  reloading_ = true;
  line_->setText(text);  // caret at the end, nothing selected
  reloading_ = false;
}

void GridEditor::Open(const QString& text, const QRect& cellRect) {
  open_ = true;
  Place(cellRect);
  SetTextQuietly(text);
  line_->show();
  line_->setFocus(Qt::OtherFocusReason);
  line_->selectAll();
}

void GridEditor::Place(const QRect& cellRect) { line_->setGeometry(cellRect.adjusted(1, 1, -1, -1)); }

void GridEditor::Reload(std::string_view cell) {
  if (!open_ || CellBytesOf(line_->text()) == cell) return;
  SetTextQuietly(EditorTextOf(cell));
}

void GridEditor::Close(bool takeFocus, const std::function<void(const QString&)>& lastText) {
  if (!open_ || closing_) return;
  closing_ = true;
  lastText(line_->text());
  open_ = false;
  if (takeFocus) grid_->setFocus(Qt::OtherFocusReason);
  line_->hide();
  closing_ = false;
}

void GridEditor::Drop() {
  open_ = false;
  line_->hide();
}

bool GridEditor::Key(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const bool shift = mods & Qt::ShiftModifier;
  const int length = static_cast<int>(line_->text().size());
  const bool wholeSelected = line_->hasSelectedText() && line_->selectionLength() == length;
  const bool noSelection = !line_->hasSelectedText();
  // Left and Right leave the cell from the whole text selected, or from the
  // caret at that end of it.
  const auto leavesAt = [&](int end) { return mods == Qt::NoModifier && (wholeSelected || (noSelection && line_->cursorPosition() == end)); };
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (mods & (Qt::AltModifier | Qt::ControlModifier)) {
        emit fillAsked();
      } else {
        emit closeAsked(shift ? Move::Left : Move::Right);
      }
      return true;
    case Qt::Key_Up: emit closeAsked(Move::Up); return true;
    case Qt::Key_Down: emit closeAsked(Move::Down); return true;
    case Qt::Key_PageUp: emit closeAsked(Move::PageUp); return true;
    case Qt::Key_PageDown: emit closeAsked(Move::PageDown); return true;
    case Qt::Key_Left:
      if (!leavesAt(0)) return false;
      emit closeAsked(Move::Left);
      return true;
    case Qt::Key_Right:
      if (!leavesAt(length)) return false;
      emit closeAsked(Move::Right);
      return true;
    case Qt::Key_F2:
      if (wholeSelected) {
        line_->deselect();
        line_->setCursorPosition(length);
      }
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // The editor is no stop of its own in the tab order: Tab goes on from
      // the grid's place in it, as it does while browsing.
      if (mods & (Qt::ControlModifier | Qt::AltModifier)) return false;
      emit tabAsked(event->key() == Qt::Key_Tab && !shift);
      return true;
    case Qt::Key_Escape: return true;  // neither closes nor restores
    default: return false;
  }
}

bool GridEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched != line_ || !open_) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    if (Key(static_cast<QKeyEvent*>(event))) return true;
  } else if (event->type() == QEvent::ShortcutOverride) {
    // Keys the editor acts on itself come to it, not to a window shortcut:
    // its own clipboard and undo keys among them.
    auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence sequence(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F2 || key->key() == Qt::Key_Return ||
        key->key() == Qt::Key_Enter || GridCommands::EditorKeepsKey(sequence)) {
      event->accept();
      return true;
    }
  } else if (event->type() == QEvent::FocusOut && !closing_) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Another window or a popup (the editor's own menu) does not end the edit.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      emit focusLeft(reason == Qt::MouseFocusReason && QApplication::focusWidget() == grid_);
    }
  }
  return QObject::eventFilter(watched, event);
}
