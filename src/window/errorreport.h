#pragma once
// The default error report. Every event handler of the window, and of the
// grid's companion objects, runs its body through RunHandler
// (grid/handlerguard.h), so that no exception ever unwinds through the
// toolkit's frames; the errors it catches come here once InstallErrorReport
// has run.

#include <string>

#include "grid/handlerguard.h"

namespace prx448 {

// The report's text, line breaks as lone CRs: the message with a full stop
// added unless it ends in one (an empty message stays empty), then CR CR and
// the two lines that say what OK and Cancel do.
std::string ErrorReportText(const std::string& message);

// Shows the report modally. Returns when the user chose OK; Cancel, Escape or
// the close button end the program at once with exit code 0, as does an
// error reported while a report is already open. It needs no new memory but
// for the text: the box was made by InstallErrorReport, and a text that
// cannot be made gives way to one made with the box, saying so. When no box
// can be shown at all, the message goes to standard error and the program
// goes on.
void ShowErrorReport(const std::string& message);

// Makes ShowErrorReport the report of every guarded handler's error, and
// makes its box; the program does so at start-up, once the application
// object and its window icon are there, before it shows a window.
void InstallErrorReport() noexcept;

class ReportBox;
// The box InstallErrorReport made; nullptr when it could not be made. For tests.
ReportBox* PreparedErrorReportBox();

}  // namespace prx448
