// The display ending the game: its reason, and the way out when the connection is gone.
#include "platform/DisplayFault.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::string Fault;
std::string Program = "maze";
}  // namespace

const std::string& DisplayFault() { return Fault; }

void SetDisplayFault(const std::string& Reason) { Fault = Reason; }

void SetDisplayFaultProgram(const std::string& Name) { Program = Name; }

void EndForLostDisplay(const std::string& Reason) {
  const std::string Line = Program + ": " + Reason + "\n";
  std::fputs(Line.c_str(), stderr);
  std::fflush(stderr);
  // No destructors and no exit handlers: they would reach for the display again.
  std::_Exit(DisplayFaultStatus);
}
