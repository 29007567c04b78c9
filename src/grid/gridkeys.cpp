// The grid's keys while no cell is being edited: moves, the block
// (stretches to the ends), opening the editor, and typing into a cell. The
// keys of the grid's commands (the clipboard, undo, F8, the views, whole
// columns and rows with Ctrl+Space and Shift+Space, ...) are the window's
// shortcuts (gridcommands.h).

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "grid/gridwidget.h"

void GridWidget::keyPressEvent(QKeyEvent* event) {
  clickClosedEdit_ = false;
  if (!HasCells() || editor_->IsOpen()) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const bool shift = mods & Qt::ShiftModifier;
  const bool ctrl = mods & Qt::ControlModifier;
  // Ctrl+Shift and an arrow stretch the block to the first or last row shown
  // or column, as in a spreadsheet.
  const bool stretch = shift && ctrl && !(mods & Qt::AltModifier);
  switch (event->key()) {
    case Qt::Key_Left: MoveCurrent(stretch ? 0 : sel_.current.col - 1, sel_.current.viewRow, shift); return;
    case Qt::Key_Right: MoveCurrent(stretch ? grid_->ColCount() - 1 : sel_.current.col + 1, sel_.current.viewRow, shift); return;
    case Qt::Key_Up: MoveCurrent(sel_.current.col, stretch ? 0 : sel_.current.viewRow - 1, shift); return;
    case Qt::Key_Down: MoveCurrent(sel_.current.col, stretch ? ViewRowCount() - 1 : sel_.current.viewRow + 1, shift); return;
    case Qt::Key_PageUp: MoveCurrent(sel_.current.col, sel_.current.viewRow - PageRows(), shift); return;
    case Qt::Key_PageDown: MoveCurrent(sel_.current.col, sel_.current.viewRow + PageRows(), shift); return;
    case Qt::Key_Home: MoveCurrent(0, ctrl ? 0 : sel_.current.viewRow, shift); return;
    case Qt::Key_End:
      MoveCurrent(grid_->ColCount() - 1, ctrl ? ViewRowCount() - 1 : sel_.current.viewRow, shift);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2: OpenEdit(); return;
    case Qt::Key_Backspace:
      if (OpenEdit()) QCoreApplication::sendEvent(Editor(), event);  // deletes the selected text
      return;
    case Qt::Key_Delete: return;
    default: break;
  }
  const QString text = event->text();
  const bool commandKey = (mods & (Qt::ControlModifier | Qt::MetaModifier)) &&
                          !(mods & Qt::AltModifier);  // Ctrl+Alt is AltGr on some systems
  if (!text.isEmpty() && !commandKey && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127) {
    if (OpenEdit()) QCoreApplication::sendEvent(Editor(), event);  // replaces the selected text
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}
