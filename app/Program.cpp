// The program's run: one form, one message loop; start-up failures (and, when asked for, the
// pacing figures) are reported at its end.
#include "app/Program.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "app/Unit1.h"
#include "platform/DisplayFault.h"
#include "platform/Forms.h"
#include "platform/StartupReport.h"

int RunProgram() {
  SetDisplayFaultProgram("maze");
  std::string Error;
  if (!Application.Initialize(Error)) {
    ReportStartupFailure("maze", "maze: the display could not be opened: " + Error);
    return 1;
  }
  Application.CreateForm(Form1);
  const char* Stats = std::getenv("MAZE_STATS");
  const bool WantStats = Stats != nullptr && std::strcmp(Stats, "1") == 0;
  // Pacing figures for the user who asks: one line on exit.
  if (WantStats) TickStats = std::make_unique<TTickStats>();
  Application.OnEnded = [] {
    if (!StartupError.empty()) {
      ReportStartupFailure("maze", "maze: " + StartupError);
      return;
    }
    if (TickStats) std::cerr << "maze: " << TickStats->Summary() << '\n';
  };
  Application.Run();
  if (!DisplayFault().empty()) {
    std::cerr << "maze: " << DisplayFault() << '\n';
    return DisplayFaultStatus;
  }
  return StartupError.empty() ? 0 : 1;
}
