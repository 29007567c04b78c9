#pragma once
// The guard of every handler body that the toolkit calls: RunHandler catches
// each error that leaves the body, so that no exception ever unwinds through
// the toolkit's frames, and hands its message to the handler error report.
// The grid's companion objects and the window run their handlers through it;
// what the report shows, and what it does next, is the window's: it installs
// its report at start-up (prx448::InstallErrorReport).

#include <exception>
#include <string>

#include "griddata/grid_error.h"

namespace prx448 {

// Shows the message of an error that left a handler. It may throw; it may
// also end the program.
using HandlerErrorReport = void (*)(const std::string& message);

// Makes report the one every guarded handler's error goes to.
void SetHandlerErrorReport(HandlerErrorReport report) noexcept;

// Hands message to the installed report. With none installed the message
// goes to standard error and the program aborts: an error must not pass
// unseen, and no handler may go on as if nothing happened.
void ReportHandlerError(const std::string& message);

// Ends the program at once with exit code 0, without the window's close path.
[[noreturn]] void KillProgram();

// Runs one handler body; an error that leaves it ends the handler and goes to
// the handler error report. An error that leaves the report ends the program.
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
    ReportHandlerError(message);
  } catch (...) {
    KillProgram();
  }
}

}  // namespace prx448
