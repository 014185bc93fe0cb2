// Brings SDL's video subsystem up and down for the application and for tests.
#pragma once

#include <string>

// Connects to the display. False, with SDL's reason in Error, when there is none.
// Calling it again while connected does nothing.
bool InitializeSdlVideo(std::string& Error);
// Closes the connection and everything SDL holds; windows must be gone first.
void QuitSdlVideo();
