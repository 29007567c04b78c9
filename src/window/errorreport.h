#pragma once
// The default error report and the one place where errors are caught: every
// event handler of the window runs its body through RunHandler, so that no
// exception ever unwinds through the toolkit's frames.

#include <exception>
#include <string>

#include "griddata/grid_error.h"

namespace prx448 {

// The report's text, line breaks as lone CRs: the message with a full stop
// added unless it ends in one (an empty message stays empty), then CR CR and
// the two lines that say what OK and Cancel do.
std::string ErrorReportText(const std::string& message);

// Shows the report modally. Returns when the user chose OK; Cancel, Escape or
// the close button end the program at once with exit code 0, as does an
// error reported while a report is already open.
void ShowErrorReport(const std::string& message);

// Ends the program at once with exit code 0, without the window's close path.
[[noreturn]] void KillProgram();

// Runs one handler body; an error that leaves it ends the handler and is shown
// by the default error report.
template <class Body>
void RunHandler(Body&& body) noexcept {
  std::string message;
  try {
    body();
    return;
  } catch (const griddata::GridError& e) {
    message = e.what();
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  try {
    ShowErrorReport(message);
  } catch (...) {
    KillProgram();
  }
}

}  // namespace prx448
