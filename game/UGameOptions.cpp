// The game's command line and the options it shares with the tools that run the game.
#include "game/UGameOptions.h"

#include <cassert>
#include <cstddef>

#include "game/UUsageError.h"
#include "world/UConfig.h"

// Turns the argument list into a TGameOptions and builds the usage, help and version texts. The
// row count of the Levels table is the one upper bound: the usage line, the help, ParseLevel's
// check and BuiltInLevel's assertion all take it from LastLevel, so they agree when the table
// grows. A bad argument leaves as a TUsageError; printing and ending are left to the caller.
int32_t LastLevel() { return static_cast<int32_t>(Levels.size()); }

std::string LevelChoices(int32_t Count, std::string_view Separator) {
  std::string Text;
  for (int32_t Level = FirstLevel; Level <= Count; ++Level) {
    if (Level > FirstLevel) Text += Separator;
    Text += std::to_string(Level);
  }
  return Text;
}

std::string LevelsInWords(int32_t Count, std::string_view Note) {
  std::string Text;
  for (int32_t Level = FirstLevel; Level <= Count; ++Level) {
    // The last number is joined by " or ", those between by commas. With a Count of 1 the loop
    // ends after the first number, so no joiner appears.
    if (Level > FirstLevel) Text += Level == Count ? " or " : ", ";
    Text += std::to_string(Level);
    if (Level == FirstLevel) Text += Note;
  }
  return Text;
}

std::string GameUsage() {
  return "usage: maze [--level " + LevelChoices(LastLevel(), "|") + "] [--version] [--help]";
}

std::string HelpText() {
  return GameUsage() +
         "\n"
         "  --level N   play layout N: " + LevelsInWords(LastLevel(), " (the default)") + "\n"
         "  --version   print the version and exit\n"
         "  -h, --help  print this help and exit\n"
         "The arrow keys or W A S D walk, releasing Esc ends the game, F11 or Alt+Enter\n"
         "switches full screen. The tile sheet is ./tiles.bmp, else tiles.bmp beside the\n"
         "program, else the installed share/maze/tiles.bmp, else the one built in.\n"
         "Exit status: 0 played, 1 could not start, 2 bad command line, 3 the display ended\n"
         "the game (window destroyed, display closed).";
}

std::string VersionLine() { return std::string("maze ") + GameVersion; }

int32_t ParseLevel(const std::string& Text) {
  // Digits only and no leading zero: "01", "+2" and " 2" are refused rather than read
  // loosely. Four digits at most, so the value cannot overflow before it is compared.
  const bool Plain = !Text.empty() && Text.size() <= 4 && Text[0] != '0' &&
                     Text.find_first_not_of("0123456789") == std::string::npos;
  // 0 lies below FirstLevel, so text that is not plain fails the range check and gets the same
  // message as a number out of range. std::stoi sees only one to four digits and cannot throw.
  const int32_t Level = Plain ? std::stoi(Text) : 0;
  if (Level < FirstLevel || Level > LastLevel())
    throw TUsageError("--level wants " + LevelsInWords(LastLevel()) + ", not '" + Text + "'");
  return Level;
}

const TLevel& BuiltInLevel(int32_t Level) {
  assert(Level >= FirstLevel && Level <= LastLevel());
  return Levels[static_cast<size_t>(Level - FirstLevel)];
}

TGameOptions ParseGameArgs(std::span<const std::string> Args) {
  TGameOptions Options;
  bool HaveLevel = false;
  for (size_t Index = 0; Index < Args.size(); ++Index) {
    const std::string& Option = Args[Index];
    if (Option == "--version") {
      // The scan goes on, so a bad argument after this one still throws.
      Options.ShowVersion = true;
      continue;
    }
    if (Option == "--help" || Option == "-h") {
      Options.ShowHelp = true;
      continue;
    }
    if (Option != "--level") throw TUsageError("unknown argument '" + Option + "'");
    if (HaveLevel) throw TUsageError("--level given twice");
    HaveLevel = true;
    if (Index + 1 >= Args.size()) throw TUsageError("--level needs a value");
    // The increment consumes the value: for "--level 2 --help" Index goes from 0 to 1 here, and
    // the next pass reads "--help".
    Options.Level = ParseLevel(Args[++Index]);
  }
  return Options;
}
