// The game's command line and the options it shares with the tools that run the game.
#include "game/UGameOptions.h"

#include <cassert>

#include "game/UUsageError.h"
#include "world/UConfig.h"

const char GameUsage[] = "usage: maze [--level 1|2] [--version] [--help]";

std::string HelpText() {
  return std::string(GameUsage) +
         "\n"
         "  --level N   play layout N: 1 (the default) or 2\n"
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
  // Exactly one digit: "01", "+2" and " 2" are refused rather than read loosely.
  if (Text.size() != 1 || Text[0] < '0' + FirstLevel || Text[0] > '0' + LastLevel)
    throw TUsageError("--level wants 1 or 2, not '" + Text + "'");
  return Text[0] - '0';
}

const std::vector<std::string>& LevelLayout(int32_t Level) {
  assert(Level >= FirstLevel && Level <= LastLevel);
  return Level == 2 ? Level2 : Level1;
}

TGameOptions ParseGameArgs(std::span<const std::string> Args) {
  TGameOptions Options;
  bool HaveLevel = false;
  for (size_t Index = 0; Index < Args.size(); ++Index) {
    const std::string& Option = Args[Index];
    if (Option == "--version") {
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
    Options.Level = ParseLevel(Args[++Index]);
  }
  return Options;
}
