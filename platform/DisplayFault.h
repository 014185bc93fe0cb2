// The display ending the game against the player's will: another program destroyed the
// game's window, or the connection to the display was lost. The window layer finds it; the
// program says it in one line of its own and ends with DisplayFaultStatus.
#pragma once

#include <string>

// The exit status of a game the display ended (0 played, 1 could not start, 2 bad command
// line).
constexpr int DisplayFaultStatus = 3;

// Why the display ended the game, one sentence without the program's name; empty while it
// has not. The window layer sets it when it ends its message loop for that reason.
const std::string& DisplayFault();
void SetDisplayFault(const std::string& Reason);

// The name the line of EndForLostDisplay starts with ("maze"); the program sets it first.
void SetDisplayFaultProgram(const std::string& Name);

// For a connection that is gone, where nothing of the window layer can be used any more (not
// even to tear it down): writes "<program>: <Reason>" on standard error and ends the process
// at once with DisplayFaultStatus, without running destructors, which would talk to the
// display again. Shared memory segments are already marked for removal once the server has
// attached them, so the system frees them with the process.
[[noreturn]] void EndForLostDisplay(const std::string& Reason);
