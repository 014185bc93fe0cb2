// XInput controllers on Windows, read as arrow keys through the held-keys seam.
#pragma once

#include <cstdint>

// Whether VK_LEFT, VK_UP, VK_RIGHT or VK_DOWN is held on any connected controller. False,
// silently, without the XInput DLL or without a controller.
bool IsGamepadArrowDown(int32_t VirtualKey);
