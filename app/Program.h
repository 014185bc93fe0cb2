// The program's run: connect to the display, create the main form, run the message loop,
// and report a failed start once the loop has ended.
#pragma once

// The exit status: 0, 1 when the display or the game could not start, DisplayFaultStatus (3)
// when the display ended the game (its window destroyed by another program, the connection
// lost; platform/DisplayFault.h). Where the browser
// owns the loop this returns at once with 0, and the report follows when the game ends.
int RunProgram();
