// The X faults the game meets while it runs: protocol errors that only mean "that window is
// already gone", another program destroying the game's window, and a lost connection.
#pragma once

#include <cstdint>

// Puts the filter behind the handler SDL will install and hand errors on to, and restore when
// it closes the display; call before SDL opens it. Without it the teardown's last errors
// reach Xlib's own handler.
void PrepareX11FaultHandlers();
// Installs the handlers; call once SDL's X11 video driver is up (SDL sets its own error
// handler at start-up, which every other protocol error is handed to). A lost connection
// ends the process through EndForLostDisplay (platform/DisplayFault.h), naming the display.
void InstallX11FaultHandlers();

// The X11 window whose destruction by another program ends the game; 0 for none.
void WatchX11Window(uint64_t Window);
// True once a request on the watched window failed because the window no longer exists.
// From then on such errors are expected (the teardown still names the window) and ignored.
bool X11WindowDestroyed();
