// Program entry: one form, one message loop; start-up failures are reported here.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "app/Unit1.h"
#include "platform/Forms.h"

int main() {
  std::string Error;
  if (!Application.Initialize(Error)) {
    std::cerr << "maze: the display could not be opened: " << Error << '\n';
    return 1;
  }
  Application.CreateForm(Form1);
  const char* Stats = std::getenv("MAZE_STATS");
  const bool WantStats = Stats != nullptr && std::strcmp(Stats, "1") == 0;
  // Pacing figures for the user who asks: one line on exit.
  if (WantStats) TickStats = std::make_unique<TTickStats>();
  Application.Run();
  if (!StartupError.empty()) {
    std::cerr << "maze: " << StartupError << '\n';
    return 1;
  }
  if (TickStats) std::cerr << "maze: " << TickStats->Summary() << '\n';
  return 0;
}
