// XInput controllers on Windows, read for the held-keys record.
#pragma once

#include <cstddef>
#include <span>

#include "platform/input/ControllerRule.h"

// The connected controllers' readings (a TControllerReader, platform/input/KeyState.h).
// None, silently, without the XInput DLL or without a controller.
size_t ReadXInputControllers(std::span<TControllerState> Readings);
