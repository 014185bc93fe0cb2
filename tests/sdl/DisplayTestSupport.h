// Helpers for tests that need an X display: skipping without one, and running X tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// True when DISPLAY names a display to open windows on.
bool HasDisplay();
// True when the program is on the PATH.
bool HasProgram(const std::string& Name);
// Runs a shell command; its standard output, or nothing when it failed.
bool RunCommand(const std::string& Command, std::string& Output);
// The X window's pixels as 0xFFRRGGBB, read back from the X server; Error says why not.
bool ReadWindowPixels(uint64_t WindowId, int32_t Width, int32_t Height,
                      std::vector<uint32_t>& Pixels, std::string& Error);
