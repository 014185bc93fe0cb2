// The game's command line and the options it shares with the tools that run the game:
// which built-in layout to play.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int32_t FirstLevel = 1;
constexpr int32_t LastLevel = 2;

struct TGameOptions {
  int32_t Level = FirstLevel;
};

// The usage line printed with every error of the game's command line.
extern const char GameUsage[];

// The value of --level: a whole number from FirstLevel to LastLevel. Throws TUsageError
// naming the value otherwise.
int32_t ParseLevel(const std::string& Text);
// The built-in layout of a level; Level must lie in FirstLevel..LastLevel.
const std::vector<std::string>& LevelLayout(int32_t Level);

// The game's own arguments, without the program name: [--level N]. Throws TUsageError.
TGameOptions ParseGameArgs(std::span<const std::string> Args);
