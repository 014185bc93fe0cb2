// The program's run: one form, one message loop; start-up failures are reported at its end.
#include "app/Program.h"

#include <iostream>
#include <string>

#include "app/Unit1.h"
#include "platform/Forms.h"

int RunProgram() {
  std::string Error;
  if (!Application.Initialize(Error)) {
    std::cerr << "maze: the display could not be opened: " << Error << '\n';
    return 1;
  }
  Application.CreateForm(Form1);
  Application.OnEnded = [] {
    if (!StartupError.empty()) std::cerr << "maze: " << StartupError << '\n';
  };
  Application.Run();
  return StartupError.empty() ? 0 : 1;
}
