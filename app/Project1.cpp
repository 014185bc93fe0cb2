// Program entry: one form, one message loop; start-up failures are reported here.
#include <iostream>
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
  Application.Run();
  if (!StartupError.empty()) {
    std::cerr << "maze: " << StartupError << '\n';
    return 1;
  }
  return 0;
}
