// The game's command line and the options it shares with the tools that run the game:
// which built-in layout to play, and whether only the version is asked for.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct TLevel;

// Levels are numbered from 1 up to the last row of the level table (world/UConfig.h).
constexpr int32_t FirstLevel = 1;
int32_t LastLevel();

struct TGameOptions {
  int32_t Level = FirstLevel;
  // --version: print VersionLine() and end without opening a window.
  bool ShowVersion = false;
  // --help or -h: print HelpText() and end without opening a window; wins over --version.
  bool ShowHelp = false;
};

// The level numbers FirstLevel..Count joined by Separator, as a usage line offers them
// ("1|2"). The lines below pass LastLevel(); a count of its own is for the tests.
std::string LevelChoices(int32_t Count, std::string_view Separator);
// The same numbers as a sentence says them, with Note after the first: "1 or 2",
// "1 (the default), 2 or 3".
std::string LevelsInWords(int32_t Count, std::string_view Note = "");

// The usage line printed with every error of the game's command line.
std::string GameUsage();
// The project's version as CMake's project() states it ("1.0.0"); generated at configure time.
extern const char GameVersion[];
// What --version prints: "maze 1.0.0".
std::string VersionLine();
// What --help prints: the usage line, a line for each option, the keys, where the tile
// sheet is looked for and the exit statuses; no newline at its end.
std::string HelpText();

// The value of --level: a whole number from FirstLevel to LastLevel(), written plainly (no
// sign, no leading zero, no blank). Throws TUsageError naming the value otherwise.
int32_t ParseLevel(const std::string& Text);
// The built-in record of a level, its layout and its actors' starts; Level must lie in
// FirstLevel..LastLevel().
const TLevel& BuiltInLevel(int32_t Level);

// The game's own arguments, without the program name: [--level N] [--version] [--help | -h].
// Throws TUsageError.
TGameOptions ParseGameArgs(std::span<const std::string> Args);
