// Program entry: one form, one message loop; start-up failures are reported here.
#include <string>

#include "app/Unit1.h"
#include "platform/Forms.h"
#include "platform/StartupReport.h"

int main() {
  std::string Error;
  if (!Application.Initialize(Error)) {
    ReportStartupFailure("maze", "maze: the display could not be opened: " + Error);
    return 1;
  }
  Application.CreateForm(Form1);
  Application.Run();
  if (!StartupError.empty()) {
    ReportStartupFailure("maze", "maze: " + StartupError);
    return 1;
  }
  return 0;
}
