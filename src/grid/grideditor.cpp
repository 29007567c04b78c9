// The cell editor: opening it on the current cell, storing each change of its
// text in the cell, the keys it acts on, and closing it with a move.

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>

#include "grid/editortext.h"
#include "grid/gridcommands.h"
#include "grid/gridwidget.h"

void GridWidget::PlaceEditor() { editor_->setGeometry(ViewCellRect(curCol_, curRow_).adjusted(1, 1, -1, -1)); }

bool GridWidget::EditorIsOpenOn(int32_t col, int32_t row) const {
  return editing_ && col == curCol_ && row == GridRowOf(curRow_);
}

void GridWidget::ReloadEditor() {
  if (!editing_ || grid_ == nullptr) return;
  const std::string_view cell = grid_->CellText(curCol_, GridRowOf(curRow_));
  // The check after each keystroke writes back the text just typed; setting
  // it again would put the caret at the end and clear the undo history.
  if (CellBytesOf(editor_->text()) == cell) return;
  reloading_ = true;
  editor_->setText(EditorTextOf(cell));  // caret at the end, nothing selected
  reloading_ = false;
}

bool GridWidget::OpenEdit() {
  if (!HasCells() || editing_) return false;
  const QString text = EditorTextOf(grid_->CellText(curCol_, GridRowOf(curRow_)));
  // The editor holds at most maxLength() characters: opened on a longer text
  // it would cut the cell short at the first keystroke.
  if (text.size() > editor_->maxLength()) {
    QApplication::beep();
    return false;
  }
  editing_ = true;
  ScrollToCell(curCol_, curRow_);
  PlaceEditor();
  reloading_ = true;  // setting the text of the hidden editor is no edit
  editor_->setText(text);
  reloading_ = false;
  editor_->show();
  editor_->setFocus(Qt::OtherFocusReason);
  editor_->selectAll();
  UpdateCurrentCellRect();
  emit editOpened();
  return true;
}

void GridWidget::EditorTextChanged(const QString& text) {
  if (reloading_ || !editing_ || grid_ == nullptr) return;
  const std::string typed = CellBytesOf(text);
  const int row = GridRowOf(curRow_);
  if (grid_->CellText(curCol_, row) != typed) grid_->StoreEditorText(curCol_, row, typed);
  emit setEditText(curCol_, row, text);
}

void GridWidget::CloseEdit(Move move, bool takeFocus) {
  if (!editing_ || closing_ || grid_ == nullptr) return;
  closing_ = true;
  emit setEditText(curCol_, GridRowOf(curRow_), editor_->text());
  editing_ = false;
  // Focus first, so that hiding the focused editor does not pass the focus on.
  if (takeFocus) setFocus(Qt::OtherFocusReason);
  editor_->hide();
  closing_ = false;
  emit editClosed();

  int col = curCol_;
  int row = curRow_;
  switch (move) {
    case Move::None: break;
    case Move::Left: --col; break;
    case Move::Right: ++col; break;
    case Move::Up: --row; break;
    case Move::Down: ++row; break;
    case Move::PageUp: row -= PageRows(); break;
    case Move::PageDown: row += PageRows(); break;
  }
  MoveCurrent(col, row, false);
}

bool GridWidget::EditorKey(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const bool shift = mods & Qt::ShiftModifier;
  const int length = static_cast<int>(editor_->text().size());
  const bool wholeSelected = editor_->hasSelectedText() && editor_->selectionLength() == length;
  const bool noSelection = !editor_->hasSelectedText();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (mods & (Qt::AltModifier | Qt::ControlModifier)) {
        CloseEditFillingBlock();
      } else {
        CloseEdit(shift ? Move::Left : Move::Right, true);
      }
      return true;
    case Qt::Key_Up: CloseEdit(Move::Up, true); return true;
    case Qt::Key_Down: CloseEdit(Move::Down, true); return true;
    case Qt::Key_PageUp: CloseEdit(Move::PageUp, true); return true;
    case Qt::Key_PageDown: CloseEdit(Move::PageDown, true); return true;
    case Qt::Key_Left:
      if (mods == Qt::NoModifier && (wholeSelected || (noSelection && editor_->cursorPosition() == 0))) {
        CloseEdit(Move::Left, true);
        return true;
      }
      return false;
    case Qt::Key_Right:
      if (mods == Qt::NoModifier && (wholeSelected || (noSelection && editor_->cursorPosition() == length))) {
        CloseEdit(Move::Right, true);
        return true;
      }
      return false;
    case Qt::Key_F2:
      if (wholeSelected) {
        editor_->deselect();
        editor_->setCursorPosition(length);
      }
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // The editor is no stop of its own in the tab order: Tab goes on from
      // the grid's place in it, as it does while browsing.
      if (mods & (Qt::ControlModifier | Qt::AltModifier)) return false;
      CloseEdit(Move::None, true);
      focusNextPrevChild(event->key() == Qt::Key_Tab && !shift);
      return true;
    case Qt::Key_Escape: return true;  // neither closes nor restores
    default: return false;
  }
}

bool GridWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_ && editing_) {
    if (event->type() == QEvent::KeyPress) {
      if (EditorKey(static_cast<QKeyEvent*>(event))) return true;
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
        if (reason == Qt::MouseFocusReason && QApplication::focusWidget() == this) clickClosedEdit_ = true;
        CloseEdit(Move::None, false);
      }
    }
  }
  return QAbstractScrollArea::eventFilter(watched, event);
}
