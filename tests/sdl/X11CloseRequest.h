// Asks an X window to close as a window manager does for its close box.
#pragma once

#include <cstdint>

// Sends WM_DELETE_WINDOW to the window; false when the display cannot be opened.
bool SendCloseRequest(uint64_t WindowId);
