// The virtual-key codes the game reads: the input layer (platform/input/) answers for them and
// GetAsyncKeyState (Win32Api.h) takes them. A header of their own, so that the input layer
// needs nothing else of the Win32 subset. On Windows they are the system's own; elsewhere our
// own constants, with the documented values.
#pragma once

#include "platform/WindowsHeader.h"

#ifndef _WIN32
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
#endif
