// Tells the user why the program could not start.
#pragma once

#include <string>

// Writes Line to standard error. On Windows, where nobody sees a GUI program's standard
// error, it also shows Line in a message box titled Title and waits for it to be dismissed.
void ReportStartupFailure(const std::string& Title, const std::string& Line);
