// Which of several places holds the tile sheet: the working directory first, then beside the
// program, then where an installed game keeps its data.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

// The places the game looks, in order: "./tiles.bmp" (a player's own sheet wins), tiles.bmp
// in ProgramFolder (the unpacked Windows zip, a program copied with its sheet), then the
// installed share/maze/tiles.bmp as the install lays it out relative to the program's folder
// (bin/../share/maze/). ProgramFolder ends in a separator; when it is empty (the platform
// cannot tell) only the working directory is looked at.
std::vector<std::string> TileSheetPlaces(const std::string& ProgramFolder);

// The first candidate that exists, whatever it is: a file that exists but cannot be read
// is the loader's error to report, not a reason to look further. A link to nothing does
// not exist. None when no candidate exists.
std::optional<std::string> FindTileSheet(std::span<const std::string> Candidates);
