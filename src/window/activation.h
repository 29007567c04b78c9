#pragma once
// The activation after one of the program's dialogs closes (a message box,
// the error report, the progress dialog). A dialog takes the activation when
// it opens; without a window manager to hand it back when it closes, the
// keyboard would stay with no window: keys would reach no control, and an
// edit left open in the grid would not close when another control is clicked.

class QWidget;

namespace prx448 {

// The window a dialog opened now belongs to: the active window, or else the
// program's visible main window; nullptr when there is none.
QWidget* WindowForDialog();

// Gives the activation back to `window` (its top-level window) once a dialog
// of it has closed. Does nothing for nullptr or a hidden window.
void GiveActivationBack(QWidget* window);

}  // namespace prx448
