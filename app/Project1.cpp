// Program entry: the command line, one form, one message loop; start-up failures are
// reported here.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "game/UUsageError.h"
#include "platform/Forms.h"
#include "platform/StartupReport.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> Words(argv + (argc > 0 ? 1 : 0), argv + argc);
    GameOptions = ParseGameArgs(Words);
  } catch (const TUsageError& Error) {
    std::cerr << "maze: " << Error.what() << '\n' << GameUsage << '\n';
    return 2;
  }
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
  Application.Run();
  if (!StartupError.empty()) {
    ReportStartupFailure("maze", "maze: " + StartupError);
    return 1;
  }
  if (TickStats) std::cerr << "maze: " << TickStats->Summary() << '\n';
  return 0;
}
