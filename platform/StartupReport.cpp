// Start-up failures and answers off Windows: a terminal user reads standard error and output.
#include "platform/StartupReport.h"

#include <iostream>

void ReportStartupFailure(const std::string&, const std::string& Line) {
  std::cerr << Line << '\n';
}

bool ReportInformation(const std::string&, const std::string& Text) {
  return static_cast<bool>(std::cout << Text << '\n' << std::flush);
}
