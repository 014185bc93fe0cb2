// The maze-capture command line: --ticks N [--keys SCRIPT] [--level N] [--state] --out FILE.png.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tools/maze-capture/KeyScript.h"

struct TCaptureArgs {
  int32_t Ticks = 0;
  TKeyScript Keys;
  int32_t Level = 1;
  bool PrintState = false;
  std::string OutFile;
};

// The usage line printed with every command-line error.
std::string CaptureUsage();

// Args excludes the program name. Throws TUsageError naming the problem.
TCaptureArgs ParseCaptureArgs(std::span<const std::string> Args);
