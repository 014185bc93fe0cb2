// Win32 key messages into the input layer's key codes, by the keys' scan codes, which name a
// key's place whatever the layout. Plain numbers, no system header, so that the table is
// tested on every platform.
#pragma once

#include <cstdint>

#include "platform/input/KeyCodes.h"

// The key of a scan code as WM_KEYDOWN's lParam gives it, 0xE0 above it for the extended keys
// (0xE048 is the Up arrow, 0x48 the keypad's 8). None for a key the layer does not name.
TKeyCode KeyCodeOfScanCode(uint32_t ScanCode);
// The scan code of a key message's lParam: bits 16 to 23, and bit 24 for an extended key.
uint32_t ScanCodeOfKeyMessage(uint64_t LParam);
