// Helpers for tests that need an X display and X tools. The test stages run them under Xvfb
// with xdotool and ImageMagick installed, so a missing display or tool fails a test: a skip
// would show green for a set-up fault.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Success when DISPLAY names a display to open windows on; the failure says it does not.
::testing::AssertionResult HasDisplay();
// Success when the program is on the PATH; the failure names it.
::testing::AssertionResult HasProgram(const std::string& Name);
// Runs a shell command; its standard output, or nothing when it failed.
bool RunCommand(const std::string& Command, std::string& Output);
// The X window's pixels as 0xFFRRGGBB, read back from the X server; Error says why not.
bool ReadWindowPixels(uint64_t WindowId, int32_t Width, int32_t Height,
                      std::vector<uint32_t>& Pixels, std::string& Error);
