#include "grid/handlerguard.h"

#include <cstdio>
#include <cstdlib>

namespace prx448 {

namespace {
HandlerErrorReport installedReport = nullptr;
}  // namespace

void SetHandlerErrorReport(HandlerErrorReport report) noexcept { installedReport = report; }

void ReportHandlerError(const std::string& message) {
  if (installedReport != nullptr) {
    installedReport(message);
    return;
  }
  std::fprintf(stderr, "PRX448: an error with no report installed: %s\n", message.c_str());
  std::abort();
}

void KillProgram() {
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace prx448
