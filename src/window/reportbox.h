#pragma once
// The error report's box, made ahead of time. An error often comes when
// memory is nearly gone (a save that could not have its buffers), and a box
// made at that moment needs more than a little: its native window, and with
// it the window icon converted to every size the system asks for, the error
// icon's pixmap, its buttons, its event loop. Made at start-up, the report
// only changes the text of a box that is already there and shows it; no
// window icon is set at that moment.

#include <QString>

class QEventLoop;
class QPushButton;
class QWidget;

namespace prx448 {

class LineKeepingMessageBox;

class ReportBox {
 public:
  // Makes the box, without a parent, its native window included, holding
  // `fallbackText` for when the text of an error cannot be made. Fails with
  // std::bad_alloc when memory runs short. Needs the application object; the
  // application's window icon should be set already.
  explicit ReportBox(const QString& fallbackText);
  ReportBox(const ReportBox&) = delete;
  ReportBox& operator=(const ReportBox&) = delete;
  // Only while the application object lives; the program keeps its box to
  // the end, and the application then closes the box's window.
  ~ReportBox();

  // Shows `text` modally over `window` (may be nullptr) until the user
  // answers; true when the answer was OK. ShowFallback shows the fallback
  // text instead, which needs no new memory for the text.
  bool Show(const QString& text, QWidget* window);
  bool ShowFallback(QWidget* window);

  LineKeepingMessageBox* Box() const { return box_; }

 private:
  bool Run(QWidget* window);

  LineKeepingMessageBox* box_;
  QPushButton* ok_;
  QEventLoop* loop_;  // a child of the box: QDialog::exec would make its own
  QString fallbackText_;
  QEventLoop* running_;  // the loop of the showing now
  bool answeredOk_ = false;
};

}  // namespace prx448
