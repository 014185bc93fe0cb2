// The built-in levels, one record each: the maze layout and where the six actors start.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Where one actor starts: its kind as CreatePlayer takes it and its position in pixels.
struct TActorStart {
  int32_t Kind, X, Y;
};

// Layout: 20 rows of 20 characters, blank for floor, anything else wall. Starts: Players[0]
// to Players[5] in order, the main player first, each with its whole box on free floor.
struct TLevel {
  std::vector<std::string> Layout;
  std::array<TActorStart, 6> Starts;
};

// Every built-in level; level N, as --level names it, is Levels[N - 1]. A new level is one
// more row of the table in UConfig.cpp: the command lines and their usage lines follow it.
extern const std::span<const TLevel> Levels;

// The layout the game plays unless told otherwise: Levels[0]'s.
extern const std::vector<std::string>& Level1;
// The second level's layout: Levels[1]'s.
extern const std::vector<std::string>& Level2;
