// The game's command line and the options it shares with the tools that run the game:
// which built-in layout to play, and whether only the version is asked for.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int32_t FirstLevel = 1;
constexpr int32_t LastLevel = 2;

struct TGameOptions {
  int32_t Level = FirstLevel;
  // --version: print VersionLine() and end without opening a window.
  bool ShowVersion = false;
  // --help or -h: print HelpText() and end without opening a window; wins over --version.
  bool ShowHelp = false;
};

// The usage line printed with every error of the game's command line.
extern const char GameUsage[];
// The project's version as CMake's project() states it ("1.0.0"); generated at configure time.
extern const char GameVersion[];
// What --version prints: "maze 1.0.0".
std::string VersionLine();
// What --help prints: the usage line, a line for each option, the keys, where the tile
// sheet is looked for and the exit statuses; no newline at its end.
std::string HelpText();

// The value of --level: a whole number from FirstLevel to LastLevel. Throws TUsageError
// naming the value otherwise.
int32_t ParseLevel(const std::string& Text);
// The built-in layout of a level; Level must lie in FirstLevel..LastLevel.
const std::vector<std::string>& LevelLayout(int32_t Level);

// The game's own arguments, without the program name: [--level N] [--version] [--help | -h].
// Throws TUsageError.
TGameOptions ParseGameArgs(std::span<const std::string> Args);
