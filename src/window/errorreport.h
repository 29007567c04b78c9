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
// error reported while a report is already open.
void ShowErrorReport(const std::string& message);

// Makes ShowErrorReport the report of every guarded handler's error; the
// program does so at start-up, before it shows a window.
void InstallErrorReport() noexcept;

}  // namespace prx448
