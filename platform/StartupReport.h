// Tells the user why the program could not start, or what they asked for before it starts.
#pragma once

#include <string>

// Writes Line to standard error. On Windows, where nobody sees a GUI program's standard
// error, it also shows Line in a message box titled Title and waits for it to be dismissed.
void ReportStartupFailure(const std::string& Title, const std::string& Line);

// Writes Text and a newline to standard output; false when that write failed. On Windows it
// also shows Text in a message box titled Title and waits for it to be dismissed; there the
// box is what the person sees, so only that counts.
bool ReportInformation(const std::string& Title, const std::string& Text);
