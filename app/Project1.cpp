// Program entry: the command line, then the program's run.
#include <iostream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/Unit1.h"
#include "game/UGameOptions.h"
#include "game/UUsageError.h"
#include "platform/StartupReport.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> Words(argv + (argc > 0 ? 1 : 0), argv + argc);
    GameOptions = ParseGameArgs(Words);
  } catch (const TUsageError& Error) {
    // On Windows a double-clicked program has no console: the message box carries the line.
    ReportStartupFailure("maze", "maze: " + std::string(Error.what()) + '\n' + GameUsage());
    return 2;
  }
  // Answered before the display is opened, so they work on a machine without one.
  if (GameOptions.ShowHelp) {
    if (ReportInformation("maze", HelpText())) return 0;
    std::cerr << "maze: the help could not be written to standard output\n";
    return 1;
  }
  if (GameOptions.ShowVersion) {
    if (std::cout << VersionLine() << '\n' << std::flush) return 0;
    std::cerr << "maze: the version could not be written to standard output\n";
    return 1;
  }
  return RunProgram();
}
