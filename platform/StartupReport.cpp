// Start-up failures off Windows: standard error is where a terminal user looks.
#include "platform/StartupReport.h"

#include <iostream>

void ReportStartupFailure(const std::string&, const std::string& Line) {
  std::cerr << Line << '\n';
}
