// Program entry: the command line, one form, one message loop; start-up failures are
// reported here.
#include <iostream>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "game/UUsageError.h"
#include "platform/Forms.h"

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
    std::cerr << "maze: the display could not be opened: " << Error << '\n';
    return 1;
  }
  Application.CreateForm(Form1);
  Application.Run();
  if (!StartupError.empty()) {
    std::cerr << "maze: " << StartupError << '\n';
    return 1;
  }
  return 0;
}
