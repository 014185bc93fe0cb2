// Start-up failures on Windows: the line on standard error for scripts and consoles, and a
// message box for the person who double-clicked the program.
#include "platform/StartupReport.h"

#include <iostream>

#include "platform/Win32Api.h"

void ReportStartupFailure(const std::string& Title, const std::string& Line) {
  std::cerr << Line << std::endl;
  MessageBoxA(nullptr, Line.c_str(), Title.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

bool ReportInformation(const std::string& Title, const std::string& Text) {
  // A double-clicked program has no standard output; a console or script still gets it.
  std::cout << Text << std::endl;
  MessageBoxA(nullptr, Text.c_str(), Title.c_str(), MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
  return true;
}
